#include "framework/Responder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using wf::Responder;

// The next-responder link counts nothing: a next responder that dies first
// (a screen gone while an object it made lives on elsewhere) leaves the
// responders that pointed at it with no next responder, never a freed one.
TEST(Responder, ANextResponderThatDiesClearsTheLinksToIt)
{
    auto next = std::make_unique<Responder>();
    Responder first, second, third;
    first.SetNextResponder(next.get());
    second.SetNextResponder(next.get());
    third.SetNextResponder(next.get());
    // Relinked elsewhere, or to nothing: no longer next's to clear.
    Responder other;
    third.SetNextResponder(&other);
    second.SetNextResponder(nullptr);
    second.SetNextResponder(next.get());
    next.reset();
    EXPECT_EQ(first.GetNextResponder(), nullptr);
    EXPECT_EQ(second.GetNextResponder(), nullptr);
    EXPECT_EQ(third.GetNextResponder(), &other);
}

TEST(Responder, AResponderThatDiesLeavesItsNextResponderUntouched)
{
    Responder next;
    auto middle = std::make_unique<Responder>();
    auto self = std::make_unique<Responder>();
    Responder last;
    middle->SetNextResponder(&next);
    last.SetNextResponder(&next);
    self->SetNextResponder(self.get());
    middle.reset();
    self.reset();
    EXPECT_EQ(last.GetNextResponder(), &next);
    // Had middle stayed in next's list, this would reach it.
    Responder late;
    late.SetNextResponder(&next);
    EXPECT_EQ(late.GetNextResponder(), &next);
}

} // namespace

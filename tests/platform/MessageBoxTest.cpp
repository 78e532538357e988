// Message boxes never wait for a player when nothing can show them.
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(MessageBoxTest, WithoutADisplayTheTextGoesToStandardErrorAtOnce)
{
    // The tests run on the offscreen driver: no screen a player looks at.
    const auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStderr();
    const bool shown = platform::ShowMessageBox("WARNING", "No sound card found.",
                                                platform::MessageBoxKind::Warning);
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown);
    EXPECT_NE(output.find("WARNING: No sound card found."), std::string::npos) << output;
    // A box that waited for a player would not come back at all; a minute is
    // far beyond what a busy machine takes to write the text.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

} // namespace

// Widget rules that need no running application: control rectangles,
// scrolling, progress values, list contents and the notification centre.
#include "SceneTestSupport.h"

#include "framework/widgets/GUIControl.h"
#include "framework/widgets/ListView.h"
#include "framework/widgets/Notification.h"
#include "framework/widgets/NotificationCenterImpl.h"
#include "framework/widgets/ProgressBar.h"
#include "framework/widgets/ScrollView.h"
#include "framework/widgets/Utf8Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using scenetest::Make;

// The rectangle (10, 20, 100, 30) spans x from 10 to 110 and y from 20 to 50, and both edges count
// as inside: (110, 50) hits while (111, 50) and (9, 20) miss.
TEST(GUIControlTest, TheRectangleIsHitWhereItLiesAndAPositionCountsTwice)
{
    auto parent = Make<wf::Element>();
    auto control = Make<wf::GUIControl>();
    parent->Add(control.Get());
    control->SetRect(10, 20, 100, 30);
    control->UpdateTransform(1);
    EXPECT_TRUE(control->HitTest(10, 20));
    EXPECT_TRUE(control->HitTest(110, 50));
    EXPECT_FALSE(control->HitTest(111, 50));
    EXPECT_FALSE(control->HitTest(9, 20));

    // The new position becomes the rectangle's origin and also moves the
    // element: the rectangle lands at twice the position.
    control->SetXY(100, 50);
    // SetXY replaces only the rectangle's origin, and the width of 100 is kept.
    EXPECT_EQ(control->GetRect().x, 100.0f);
    EXPECT_EQ(control->GetRect().y, 50.0f);
    EXPECT_EQ(control->GetRect().width, 100.0f);
    control->UpdateTransform(2);
    // After SetXY(100, 50) the left edge lands at x = 200: (200, 100) hits and (199, 100) misses.
    EXPECT_TRUE(control->HitTest(200, 100));
    EXPECT_FALSE(control->HitTest(199, 100));
}

TEST(GUIControlTest, AttributesAndDefaults)
{
    auto control = Make<wf::GUIControl>();
    // A fresh control has tag and key equivalent -1, is enabled and does not clip.
    EXPECT_EQ(control->GetTag(), -1);
    EXPECT_EQ(control->GetKeyEquivalent(), -1);
    EXPECT_TRUE(control->IsEnabled());
    EXPECT_FALSE(control->IsClipping());
    // An attribute that was never set yields the default passed in.
    EXPECT_EQ(control->GetFloatAttribute("Font size", 1.5f), 1.5f);
    control->SetAttribute("Font size", 2.0f);
    control->SetAttribute("Font name", ph::string("Big"));
    EXPECT_EQ(control->GetFloatAttribute("Font size", 1.5f), 2.0f);
    EXPECT_EQ(control->GetStringAttribute("Font name"), "Big");
    // A float attribute read as a string yields an empty string, not a converted number.
    EXPECT_EQ(control->GetStringAttribute("Font size"), "");
}

// --- Scroll views --------------------------------------------------------------

class ScrollViewTest : public ::testing::Test {
protected:
    // The view starts at y = 30 and is 100 tall, while the content is 250 tall, so the offset can
    // range from 0 to 250 - 100 = 150 in steps of 20.
    void SetUp() override
    {
        view = Make<wf::ScrollView>();
        content = Make<wf::GUIControl>();
        view->SetRect(0, 30, 200, 100);
        content->SetRect(5, 0, 200, 250);
        view->SetContentView(content.Get());
        view->SetScrollStep(20);
    }
    // Measures how far the content's top sits above the view's top, so after ScrollTo(40) the
    // content's y is 30 - 40 = -10.
    float Offset() const { return view->GetRect().y - content->GetRect().y; }

    ph::Pointer<wf::ScrollView> view;
    ph::Pointer<wf::GUIControl> content;
};

TEST_F(ScrollViewTest, ScrollingStepsAndStaysWithinTheContent)
{
    struct Case {
        float position;
        float offset;
    };
    // The position is rounded down to a whole step and then clamped. 55 gives 2 steps, so 40. 150
    // gives 7 steps, so 140. 19.9 gives 0. 1000 and infinity clamp to 150, even though 150 is no
    // multiple of 20. NaN and -5 give 0.
    const Case cases[] = {{55, 40}, {1000, 150}, {-5, 0}, {20, 20}, {19.9f, 0}, {150, 140},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 150}};
    for (const Case& c : cases) {
        view->ScrollTo(c.position);
        EXPECT_EQ(Offset(), c.offset) << c.position;
        // Scrolling moves only the content's y and leaves its x and height alone.
        EXPECT_EQ(content->GetRect().x, 5.0f);
        EXPECT_EQ(content->GetRect().height, 250.0f);
    }
    // Content that fits always sits at offset 0.
    content->SetRect(5, 0, 200, 80);
    // 80-tall content fits inside the 100-tall view, so there is nothing to scroll.
    for (float position : {55.0f, 1000.0f, -5.0f}) {
        view->ScrollTo(position);
        EXPECT_EQ(Offset(), 0.0f) << position;
    }
    // A step of 0 scrolls to the position itself, never to NaN.
    content->SetRect(5, 0, 200, 250);
    view->SetScrollStep(0);
    view->ScrollTo(33);
    // With no rounding, 33 is used as is because it already lies within 0 to 150.
    EXPECT_EQ(Offset(), 33.0f);
}

TEST_F(ScrollViewTest, OverflowingContentIsClippedToTheView)
{
    // update computes the overflow flags. The content is taller but exactly as wide as the view
    // (200), so only the taller flag is set, and the content is clipped to the view's vertical
    // span of 30 to 130.
    view->update(0.0f);
    EXPECT_EQ(view->GetOverflowFlags(), static_cast<uint32_t>(wf::ScrollView::kContentTaller));
    EXPECT_TRUE(content->IsClipping());
    EXPECT_EQ(content->GetClippingRect().y, 30);
    EXPECT_EQ(content->GetClippingRect().height, 100);

    view->ScrollTo(100);
    // The content is 90 tall inside a 100-tall view, so the next update clears the flags and the
    // clipping, and puts the earlier offset of 100 back to 0.
    content->SetRect(5, -70, 150, 90); // fits now
    view->update(0.0f);
    EXPECT_EQ(view->GetOverflowFlags(), 0u);
    EXPECT_FALSE(content->IsClipping());
    EXPECT_EQ(Offset(), 0.0f);
}

TEST_F(ScrollViewTest, TheContentMovesBetweenParentsAndNullAddsNoChild)
{
    // Removed objects wait in the pool.
    ph::AutoreleasePool pool;
    // SetContentView makes the view the content's parent.
    EXPECT_EQ(content->Parent(), view.Get());
    auto other = Make<wf::ScrollView>();
    other->SetContentView(content.Get());
    EXPECT_EQ(content->Parent(), other.Get());
    EXPECT_EQ(view->GetContentView(), content.Get());

    // Passing null clears the content view without putting a null child into the children, which
    // the loop checks for every remaining index.
    view->SetContentView(nullptr);
    EXPECT_EQ(view->GetContentView(), nullptr);
    for (unsigned i = 0; i < view->GetChildCount(); ++i)
        EXPECT_EQ(view->GetChildAt(i), nullptr);
    // Scrolling and updating with no content are only expected not to fail.
    view->ScrollTo(10); // nothing to scroll
    view->update(0.0f);
}

// --- Progress bars -------------------------------------------------------------

TEST(ProgressBarTest, ValuesAreClampedAndNaNKeepsTheValue)
{
    auto bar = Make<wf::ProgressBar>();
    const float inf = std::numeric_limits<float>::infinity();
    // Values are clamped to 0 to 1, and infinities go to the matching end. The NaN case follows
    // 0.5, so its expected 0.5 shows that NaN leaves the previous value in place.
    const std::vector<std::pair<float, float>> cases = {
        {0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {0.5f, 0.5f},
        {std::numeric_limits<float>::quiet_NaN(), 0.5f}};
    for (const auto& c : cases) {
        bar->SetValue(c.first);
        EXPECT_EQ(bar->GetValue(), c.second) << c.first;
    }
    // SetProgress clamps the same way, so 3 becomes 1.
    bar->SetProgress(3.0f);
    EXPECT_EQ(bar->GetValue(), 1.0f);
}

// --- List views ----------------------------------------------------------------

TEST(ListViewTest, ItemsLayoutAndSelection)
{
    auto list = Make<wf::ListView>();
    // The height starts at 0 because update derives it from the items and the line height.
    list->SetRect(10, 10, 100, 0);
    list->SetLineHeight(20);
    // An item with empty text is not added, which is why the count is 3.
    list->AddItem("", 9); // nothing
    list->AddItem("one", 1);
    list->AddItem("3", 2);
    list->AddItem("three", 3);
    EXPECT_EQ(list->GetItemCount(), 3);
    list->update(0.0f);
    // Three items at 20 each give a height of 60.
    EXPECT_EQ(list->GetRect().height, 60.0f);

    EXPECT_EQ(list->GetSelectedPos(), -1);
    EXPECT_EQ(list->GetSelectedItem(), "");
    // SelectItem with an int matches the value given to AddItem (3 picks "three"), while the
    // string overload matches the text ("3" is the item added with value 2).
    list->SelectItem(3);
    EXPECT_EQ(list->GetSelectedItem(), "three");
    list->SelectItem(ph::string("3"));
    EXPECT_EQ(list->GetSelectedItem(), "3");
    list->SelectItem(ph::string("missing"));
    list->SelectItem(42);
    // Unknown text and an unknown value leave the selection at position 1, the "3" item.
    EXPECT_EQ(list->GetSelectedPos(), 1);
    // Positions outside 0 to 2 are ignored: 3 equals the count, and -1 does not deselect.
    for (int index : {5, 3, -1, -7})
        list->SetSelectedPos(index);
    EXPECT_EQ(list->GetSelectedPos(), 1);
    list->SetSelectedPos(0);
    EXPECT_EQ(list->GetSelectedItem(), "one");

    list->RemoveAllItems();
    EXPECT_EQ(list->GetSelectedPos(), -1);
    EXPECT_EQ(list->GetSelectedItem(), "");
    list->update(0.0f);
    // An empty list is laid out 1 unit tall rather than 0.
    EXPECT_EQ(list->GetRect().height, 1.0f);
}

// --- Text ----------------------------------------------------------------------

TEST(Utf8TextTest, TheLastCharacterIsDroppedWhole)
{
    struct Case {
        const char* text;
        const char* withoutLast;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "ab"},
        {"a\xC3\xA9", "a"},               // é
        {"\xE2\x82\xAC", ""},             // €
        {"x\xF0\x9F\x8E\xB5", "x"},       // a four-byte character
        {"ab\x80", "a"},                  // a stray continuation stays with its start
    };
    // Each case removes exactly the bytes of its last character, whether that character is one,
    // two, three or four bytes long, and empty input stays empty.
    for (const Case& c : cases)
        EXPECT_EQ(wf::DropLastUtf8Character(c.text), c.withoutLast) << c.text;
}

// --- Notifications -------------------------------------------------------------

class NoteHandler : public wf::InvocationArg<wf::Notification*> {
public:
    // Appends "name:notificationName" to a log it does not own, so the log must outlive the
    // handler. The target it reports is what RemoveObserver matches against.
    NoteHandler(std::string name, std::vector<std::string>* log, void* target = nullptr)
        : name_(std::move(name)), log_(log), target_(target)
    {
    }
    void* GetTarget() const override { return target_; }
    void Invoke(wf::Notification* notification) override
    {
        log_->push_back(name_ + ":" + notification->GetName());
        if (onInvoke)
            onInvoke();
    }
    // An optional hook run after logging, which lets a test act while a post is in progress.
    std::function<void()> onInvoke;

private:
    std::string name_;
    std::vector<std::string>* log_;
    void* target_;
};

TEST(NotificationCenterTest, SenderHandlersRunFirstThenThoseForAnySender)
{
    auto center = Make<wf::NotificationCenterImpl>();
    auto sender = Make<wf::Element>();
    auto other = Make<wf::Element>();
    std::vector<std::string> log;
    int owner = 0;
    auto any = Make<NoteHandler>("any", &log, &owner);
    auto mine = Make<NoteHandler>("mine", &log, &owner);
    auto elsewhere = Make<NoteHandler>("other", &log);
    center->AddObserver("Changed", nullptr, any.Get());
    // Registering the same handler for the same name and sender twice keeps both entries.
    center->AddObserver("Changed", sender.Get(), mine.Get());
    center->AddObserver("Changed", sender.Get(), mine.Get()); // twice: runs twice
    center->AddObserver("Changed", other.Get(), elsewhere.Get());
    center->AddObserver("Other", sender.Get(), elsewhere.Get());

    auto note = Make<wf::Notification>("Changed", sender.Get());
    center->PostNotification(note.Get());
    // Handlers for "Changed" from other senders and handlers for other names are skipped.
    EXPECT_EQ(log, (std::vector<std::string>{"mine:Changed", "mine:Changed", "any:Changed"}));

    // A handler that removes observers while the post runs.
    log.clear();
    // Both "mine" and "any" report &owner as their target, so this removes both. The post in
    // progress still runs all three entries, and the removal shows from the next post onward.
    mine->onInvoke = [&] { center->RemoveObserver(&owner); };
    center->PostNotification(note.Get());
    EXPECT_EQ(log, (std::vector<std::string>{"mine:Changed", "mine:Changed", "any:Changed"}));
    log.clear();
    center->PostNotification(note.Get());
    EXPECT_TRUE(log.empty());
    center->PostNotification(Make<wf::Notification>("Changed", other.Get()).Get());
    // "other" reports a null target, so removing &owner leaves it registered.
    EXPECT_EQ(log, (std::vector<std::string>{"other:Changed"}));
}

} // namespace

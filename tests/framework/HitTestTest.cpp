/*
 * Tests hit testing of GUI elements. Boxes are built under a plain CompositeObject root, the scene
 * is rendered so screen rects are current, and FindTopmostElement with an ElementHitTestPredicate
 * names what lies at a point. Hit renders with a new frame number on every call, so any change
 * between calls takes effect at the next Hit. The tests cover z order among siblings and against
 * the parent, elements that ignore the mouse or are hidden or paused, rect edges and transforms,
 * clipping, and the press and hover state a GUIElement keeps.
 */
#include "SceneTestSupport.h"

#include "framework/ElementHitTestPredicate.h"
#include "framework/GUIElement.h"
#include "framework/InputEvent.h"
#include "render/RenderClipper.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace {

// A GUI element that clips its subtree, as widgets do.
class ClippedPanel : public wf::GUIElement, public pr::RenderClipper {};

class HitTestTest : public ::testing::Test {
protected:
    // Makes a named element with the given bounds and z, added to parent. T defaults to GUIElement
    // and can be a subclass such as ClippedPanel.
    template <class T = wf::GUIElement>
    ph::Pointer<T> Box(const char* name, wf::Object* parent, ph::Rect_t<float> bounds, int z = 0)
    {
        ph::Pointer<T> e = Make<T>();
        e->SetName(name);
        e->SetBounds(bounds);
        e->SetZ(z);
        parent->Add(e.Get());
        return e;
    }

    // The name of what is hit at (x, y) after a render, or "-".
    std::string Hit(float x, float y)
    {
        // The pre-increment gives each render a new frame number, so screen rects are rebuilt for
        // what changed.
        root->Render(++frame);
        wf::ElementHitTestPredicate test(x, y);
        wf::Element* found = wf::FindTopmostElement(root.Get(), test);
        return found ? found->GetName() : "-";
    }

    ph::AutoreleasePool pool;
    // root is not an element, so root itself can never be the result.
    ph::Pointer<wf::CompositeObject> root = Make<wf::CompositeObject>();
    int frame = 0;
    // Bounds are given as x, y, width and height.
    const ph::Rect_t<float> square{0, 0, 100, 100};
};

TEST_F(HitTestTest, FrontMostSiblingWinsAndEqualZPrefersTheFirstAdded)
{
    Box("low", root.Get(), square, 0);
    Box("high", root.Get(), square, 1);
    EXPECT_EQ(Hit(50, 50), "high");
    ph::Pointer<wf::GUIElement> first = Box("first", root.Get(), square, 2);
    Box("second", root.Get(), square, 2);
    // first and second share z 2, and the one added first wins.
    EXPECT_EQ(Hit(50, 50), "first");
    first->SetZ(-3);
    // With z -3, first is now behind every other box.
    EXPECT_EQ(Hit(50, 50), "second"); // the new z counts at the next test
}

TEST_F(HitTestTest, ChildrenInFrontOfTheParentComeFirstThoseBehindItLast)
{
    // The parent covers 0 to 50. front covers x 40 to 60 above it, and behind, at z -1, covers 0
    // to 100.
    ph::Pointer<wf::GUIElement> parent = Box("parent", root.Get(), {0, 0, 50, 50});
    Box("front", parent.Get(), {40, 0, 20, 20}, 0);
    Box("behind", parent.Get(), {0, 0, 100, 100}, -1);
    // (45, 10) is in both front and the parent, and the child in front wins.
    EXPECT_EQ(Hit(45, 10), "front");
    // (10, 10) is in the parent and in behind, and the parent beats a child behind it.
    EXPECT_EQ(Hit(10, 10), "parent");
    // Outside the parent only behind is left. At (101, 101) nothing is.
    EXPECT_EQ(Hit(80, 80), "behind");
    EXPECT_EQ(Hit(101, 101), "-");
    wf::ElementHitTestPredicate anywhere(10, 10);
    // A null root and a plain Object with no children both find nothing.
    EXPECT_EQ(wf::FindTopmostElement(nullptr, anywhere), nullptr);
    EXPECT_EQ(wf::FindTopmostElement(Make<wf::Object>().Get(), anywhere), nullptr);
}

TEST_F(HitTestTest, IgnoredInvisibleAndPausedElements)
{
    ph::Pointer<wf::GUIElement> under = Box("under", root.Get(), square, 0);
    ph::Pointer<wf::GUIElement> deaf = Box("deaf", root.Get(), square, 1);
    Box("child", deaf.Get(), {0, 0, 10, 10});
    deaf->SetIgnoresMouse(true);
    EXPECT_EQ(Hit(5, 5), "child"); // the children of an ignoring element count
    // (50, 50) is outside the child, and deaf is skipped, so the box under it wins.
    EXPECT_EQ(Hit(50, 50), "under");

    deaf->SetIgnoresMouse(false);
    deaf->Hide();
    EXPECT_EQ(Hit(5, 5), "under"); // the whole subtree is hidden
    deaf->Show();
    deaf->SetPaused(true);
    // Pausing does not remove the subtree from hit testing: the child is found again.
    EXPECT_EQ(Hit(5, 5), "child");
}

TEST_F(HitTestTest, ScreenRectsIncludeTheirEdgesAndFollowTheTransform)
{
    // Bounds (10, 20, 30, 40) at position (100, 100) cover x 110 to 140 and y 120 to 160 on
    // screen.
    ph::Pointer<wf::GUIElement> box = Box("box", root.Get(), {10, 20, 30, 40});
    box->SetXY(100, 100);
    EXPECT_EQ(Hit(110, 120), "box");
    EXPECT_EQ(Hit(140, 160), "box");
    // Just past the right edge and just above the top edge are misses.
    EXPECT_EQ(Hit(140.01f, 150), "-");
    EXPECT_EQ(Hit(120, 119.99f), "-");

    // Rotated: an axis-aligned rect of bounds size times scale whose origin
    // is the rotated bounds origin.
    box->SetBounds({0, 0, 20, 10});
    box->SetHotSpot(10, 5);
    box->SetScale(2);
    box->SetAngle(3.14159265f / 2);
    box->SetXY(50, 50);
    // The result does not matter. The call only renders the new fields.
    Hit(0, 0);
    const ph::Rect_t<float> r = box->GetScreenRect();
    // The bounds origin is (-10, -5) from the hot spot. Scaled, that is (-20, -10), and the
    // quarter turn gives (10, -20). Adding (50, 50) gives (60, 30).
    EXPECT_NEAR(r.x, 60.0f, 1e-3f);
    EXPECT_NEAR(r.y, 30.0f, 1e-3f);
    // The size is the bounds size times scale, 20 * 2 by 10 * 2, not swapped by the turn.
    EXPECT_FLOAT_EQ(r.width, 40.0f);
    EXPECT_FLOAT_EQ(r.height, 20.0f);
}

TEST_F(HitTestTest, NewBoundsReachTheScreenRectAtTheNextRender)
{
    ph::Pointer<wf::GUIElement> box = Box("box", root.Get(), square);
    EXPECT_EQ(Hit(50, 50), "box");
    box->SetBounds({200, 200, 10, 10});
    wf::ElementHitTestPredicate test(50, 50);
    // With no render since SetBounds, the rect from the last render still answers.
    EXPECT_EQ(wf::FindTopmostElement(root.Get(), test), box.Get()); // old rect still
    EXPECT_EQ(Hit(50, 50), "-");
    EXPECT_EQ(Hit(205, 205), "box");
}

TEST_F(HitTestTest, AClipRectangleHidesTheSubtreeOutsideIt)
{
    // The panel clips; the content fills all of it and is hidden only by the clip.
    ph::Pointer<ClippedPanel> panel = Box<ClippedPanel>("panel", root.Get(), {0, 0, 500, 500});
    Box("content", panel.Get(), {0, 0, 500, 500});
    // Clip rectangle x, y, width, height: 10 to 60 on both axes.
    panel->SetClippingRect(10, 10, 50, 50);
    const struct {
        float x, y;
        const char* hit;
    } points[] = {
        {10, 10, "content"},   {60, 60, "content"}, // edges are inside
        {60.9f, 30, "content"},                     // truncated to 60
        {61, 30, "-"},         {30, 9.5f, "-"},     {200, 200, "-"},
    };
    for (const auto& p : points)
        EXPECT_EQ(Hit(p.x, p.y), p.hit) << p.x << "," << p.y;
    // Without the clip, the content is hit anywhere in its bounds.
    panel->ResetClippingRect();
    EXPECT_EQ(Hit(200, 200), "content");
}

TEST_F(HitTestTest, GUIElementMouseState)
{
    ph::Pointer<wf::GUIElement> e = Make<wf::GUIElement>();
    wf::InputEvent event;
    EXPECT_TRUE(e->IsEnabled());
    // An enabled element handles a press and a release, and the release clears the press.
    EXPECT_TRUE(e->MouseDown(&event));
    EXPECT_TRUE(e->MouseUp(&event));
    EXPECT_FALSE(e->IsLeftPressed());

    e->SetEnabled(false);
    EXPECT_FALSE(e->MouseDown(&event)); // passes on, but remembers the press
    EXPECT_TRUE(e->IsLeftPressed());
    EXPECT_FALSE(e->RightMouseDown(&event));
    EXPECT_TRUE(e->IsRightPressed());
    // Entering and leaving are handled even when disabled.
    EXPECT_TRUE(e->MouseEntered(&event));
    EXPECT_TRUE(e->IsMouseOver());
    EXPECT_TRUE(e->MouseExited(&event));
    EXPECT_FALSE(e->IsMouseOver());
    // Leaving also clears both remembered presses.
    EXPECT_FALSE(e->IsLeftPressed());
    EXPECT_FALSE(e->IsRightPressed());
    EXPECT_FALSE(e->MouseMoved(&event)); // the responder default
}

} // namespace

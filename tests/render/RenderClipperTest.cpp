/*
 * Checks the state kept by pr::RenderClipper, an on/off flag plus a rectangle, as it is set,
 * switched off and copied from another clipper: first from C++, then from Lua through a class that
 * has the clipper as its second base. The script test registers its bindings once per process and
 * ends by dropping both panels and forcing a Lua collection.
 */
#include "render/RenderClipper.h"
#include "render/RenderClipperBindings.h"

#include "foundation/ScriptBinding.h"
#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>
#include <luabind/scope.hpp>

namespace {

// Compares the flag and all four fields together, including the rectangle while clipping is off.
void ExpectClip(const pr::RenderClipper& clipper, bool on, int32_t x, int32_t y, int32_t w,
                int32_t h)
{
    EXPECT_EQ(clipper.IsClipping(), on);
    const ph::Rect_t<int32_t> r = clipper.GetClippingRect();
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

TEST(RenderClipper, SetResetAndAssign)
{
    pr::RenderClipper clipper;
    ExpectClip(clipper, false, 0, 0, 0, 0);

    clipper.SetClippingRect(5, 6, -7, 8);
    ExpectClip(clipper, true, 5, 6, -7, 8);

    // Switching off keeps the rectangle.
    clipper.ResetClippingRect();
    ExpectClip(clipper, false, 5, 6, -7, 8);

    pr::RenderClipper other;
    other.SetClippingRect(1, 2, 3, 4);
    clipper.AssignClippingRect(&other);
    ExpectClip(clipper, true, 1, 2, 3, 4);

    // A clipper that is off switches clipping off and still gives its rectangle.
    pr::RenderClipper off;
    off.SetClippingRect(9, 9, 9, 9);
    off.ResetClippingRect();
    clipper.AssignClippingRect(&off);
    ExpectClip(clipper, false, 9, 9, 9, 9);

    clipper.SetClippingRect(1, 1, 1, 1);
    // A null source changes neither the flag nor the rectangle.
    clipper.AssignClippingRect(nullptr);
    ExpectClip(clipper, true, 1, 1, 1, 1);
}

// A widget-like class with the clipper as its second base, as scripts meet it.
class ClippedPanel : public ph::RefCounter, public pr::RenderClipper {
};

ph::Pointer<ClippedPanel> g_panel;
ph::Pointer<ClippedPanel> g_source;

TEST(RenderClipper, ScriptsReachItThroughDerivedClasses)
{
    // The static initialiser runs once per process, so running this test again does not register
    // the bindings a second time.
    static const bool registered = [] {
        using namespace luabind;
        EXPECT_TRUE(RegisterRenderClipperBindings(test::State()));
        // Declaring RenderClipper as a base lets the bound clipper methods apply to panels, with
        // ph::Pointer as the holder type.
        module(test::State())[
            class_<ClippedPanel, bases<pr::RenderClipper>, ph::Pointer<ClippedPanel>>("ClippedPanel"),
            def("GetPanel", +[]() { return g_panel.Get(); }),
            def("GetSource", +[]() { return g_source.Get(); })
        ];
        return true;
    }();
    ASSERT_TRUE(registered);
    g_panel = wf::AdoptReference(new ClippedPanel());
    g_source = wf::AdoptReference(new ClippedPanel());
    g_source->SetClippingRect(7, 8, 9, 10);

    // The fractions are truncated toward zero, as the next check shows: 2.9 becomes 2 and -3.9
    // becomes -3.
    ASSERT_TRUE(test::RunLua("GetPanel():SetClippingRect(-1, 2.9, -3.9, 4)"));
    ExpectClip(*g_panel, true, -1, 2, -3, 4);
    ASSERT_TRUE(test::RunLua("GetPanel():ResetClippingRect()"));
    ExpectClip(*g_panel, false, -1, 2, -3, 4);
    ASSERT_TRUE(test::RunLua("GetPanel():AssignClippingRect(GetSource())"));
    ExpectClip(*g_panel, true, 7, 8, 9, 10);
    ASSERT_TRUE(test::RunLua("GetPanel():ResetClippingRect() GetPanel():AssignClippingRect(nil)"));
    ExpectClip(*g_panel, false, 7, 8, 9, 10);

    // No constructor: scripts cannot make a bare clipper.
    EXPECT_FALSE(test::RunLua("local c = RenderClipper()"));

    // Both C++ references are dropped before the full collection, so nothing made here outlives
    // the test.
    g_panel.Reset();
    g_source.Reset();
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
}

} // namespace

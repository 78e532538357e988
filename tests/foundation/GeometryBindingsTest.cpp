/*
 * Checks the script bindings for points, rectangles, TableToDWORD and TestPointInRect by running
 * Lua snippets in a shared test state and comparing the text of a global. Every test first calls
 * RegisterOnce, which adds the geometry bindings and two helper functions to that state a single
 * time per process, so the tests may run in any order. ExpectValues assigns each expression to the
 * global caseValue and reads it back through GlobalText, so expected values are written as the
 * text shown, such as "1.5" or "true". Snippets that are expected to fail run under a log capture.
 */
#include "foundation/GeometryBindings.h"
#include "foundation/Rect.h"
#include "foundation/ScriptBinding.h"

#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>
#include <luabind/function.hpp>
#include <luabind/scope.hpp>

#include <string>
#include <vector>

namespace {

using test::GlobalText;
using test::RunLua;

// Rectangles reach scripts only from engine functions; this one stands in.
ph::Rect_t<float> MakeTestRect(float x, float y, float width, float height)
{
    // Builds the rectangle from the four arguments; scripts get a Rect_t<float> only this way,
    // since calling Rect from a script fails.
    return ph::Rect_t<float>(x, y, width, height);
}

// Holds the last rectangle a script passed to NoteRect, so a test can check on the C++ side what
// the script's writes did.
ph::Rect_t<float> lastRect;
void NoteRect(const ph::Rect_t<float>& rect) { lastRect = rect; }

void RegisterOnce()
{
    // The function-local static runs its lambda once per process, however many tests call
    // RegisterOnce, so the same names are never registered twice into the one state.
    static const bool registered = [] {
        RegisterGeometryBindings(test::State());
        // The helpers go into the global scope of the same state as the bindings.
        luabind::module(test::State())[
            luabind::def("MakeTestRect", &MakeTestRect),
            luabind::def("NoteRect", &NoteRect)
        ];
        return true;
    }();
    (void)registered;
}

struct LuaCase {
    const char* expression;
    const char* expected; // the value as GlobalText shows it
};

// ASSERT_TRUE returns from this function at the first snippet that fails to run, since reading
// caseValue after that would show the previous case's value.
void ExpectValues(const std::vector<LuaCase>& cases)
{
    for (const LuaCase& c : cases) {
        ASSERT_TRUE(RunLua(std::string("caseValue = ") + c.expression)) << c.expression;
        EXPECT_EQ(GlobalText("caseValue"), c.expected) << c.expression;
    }
}

TEST(GeometryBindings, PointFieldsReadAndWrite)
{
    RegisterOnce();
    ASSERT_TRUE(RunLua("p = Point(1.5, -2)"));
    // The third case changes p in place: x becomes 7 and y becomes -2 * 3 = -6, so the sum shows
    // as 1, and p keeps these values afterwards.
    ExpectValues({
        {"p.x", "1.5"},
        {"p.y", "-2"},
        {"(function() p.x = 7 p.y = p.y * 3 return p.x + p.y end)()", "1"},
        {"Point(3, 4).x + Point(3, 4).y", "7"},
    });
    test::LogCapture log;
    // Arguments that are not numbers make the call fail, and the failure is logged.
    EXPECT_FALSE(RunLua("Point('a', 'b')")) << "not numbers";
    EXPECT_FALSE(log.lines().empty());
    // Drops the global p from the shared state before the next test.
    ASSERT_TRUE(RunLua("p = nil"));
}

TEST(GeometryBindings, RectProperties)
{
    RegisterOnce();
    ASSERT_TRUE(RunLua("r = MakeTestRect(10, 20, 30, 40)"));
    // MakeTestRect(10, 20, 30, 40) gives maxX = 10 + 30 = 40 and maxY = 20 + 40 = 60; the last
    // case checks the same sum with negatives: -6 + 2 = -4.
    ExpectValues({
        {"r.minX", "10"},
        {"r.minY", "20"},
        {"r.maxX", "40"},
        {"r.maxY", "60"},
        {"r.width", "30"},
        {"r.height", "40"},
        {"r.origin.x .. ',' .. r.origin.y", "10,20"},
        {"r.size.x .. ',' .. r.size.y", "30,40"},
        {"MakeTestRect(-5, -6, 1, 2).maxY", "-4"},
    });

    // origin and size are written whole; the other names only read.
    ASSERT_TRUE(RunLua("r.origin = Point(1, 2) r.size = Point(3, 4) NoteRect(r)"));
    // NoteRect copied r into lastRect, so these show that the writes to origin and size reached
    // the C++ rectangle: x and y from origin, width and height from size.
    EXPECT_EQ(lastRect.x, 1.0f);
    EXPECT_EQ(lastRect.y, 2.0f);
    EXPECT_EQ(lastRect.width, 3.0f);
    EXPECT_EQ(lastRect.height, 4.0f);
    // The derived edges follow the new values: 1 + 3 = 4 and 2 + 4 = 6.
    ExpectValues({{"r.maxX", "4"}, {"r.maxY", "6"}});

    test::LogCapture log;
    // Writing a read-only name, calling Rect from a script and assigning a non-point to origin
    // each make the snippet fail.
    EXPECT_FALSE(RunLua("r.width = 5"));
    EXPECT_FALSE(RunLua("r.maxX = 5"));
    EXPECT_FALSE(RunLua("local made = Rect()")) << "no constructor for scripts";
    EXPECT_FALSE(RunLua("r.origin = 5"));
    EXPECT_EQ(lastRect.width, 3.0f);
    ASSERT_TRUE(RunLua("r = nil"));
}

TEST(GeometryBindings, TableToDWORD)
{
    RegisterOnce();
    // Expected values are the decimal text of the 32-bit result. Every rejected input gives the
    // same 4294967295, while a missing or non-number a falls back to a default, which is why the
    // cases with a = 'x' and a = false match each other.
    ExpectValues({
        {"TableToDWORD({r = 255, g = 0, b = 0})", "4294901760"},        // FFFF0000
        {"TableToDWORD({r = 255, g = 255, b = 255, a = 0})", "16777215"}, // 00FFFFFF
        {"TableToDWORD({r = 0x12, g = 0x34, b = 0x56, a = 0x78})", "2014458966"},
        {"TableToDWORD(5)", "4294967295"},
        {"TableToDWORD(nil)", "4294967295"},
        {"TableToDWORD('red')", "4294967295"},
        {"TableToDWORD(Point(1, 2))", "4294967295"},
        {"TableToDWORD({r = 255, b = 0})", "4294967295"},                 // no g
        {"TableToDWORD({})", "4294967295"},
        {"TableToDWORD({255, 0, 0})", "4294967295"},                      // not by position
        {"TableToDWORD({r = '255', g = 0, b = 0})", "4294967295"},        // a string is no number
        {"TableToDWORD({r = 1, g = 2, b = 3, a = 'x'})", "4278256131"},   // alpha default
        {"TableToDWORD({r = 1, g = 2, b = 3, a = false})", "4278256131"},
        // Fractions truncate toward zero.
        {"TableToDWORD({r = 254.9, g = 0.99, b = -0.5, a = 127.5})", "2147352576"}, // 7FFE0000
        // Components are not clamped: they carry and wrap in 32 bits.
        {"TableToDWORD({r = 0, g = 0, b = 256, a = 0})", "256"},
        {"TableToDWORD({r = 256, g = 0, b = 0, a = 255})", "0"},
        {"TableToDWORD({r = 0, g = 0, b = -1})", "4278190079"},           // FEFFFFFF
        {"TableToDWORD({r = 0, g = 0, b = 0, a = 4294967296 + 1})", "16777216"},
        {"TableToDWORD({r = 0, g = 0, b = 0/0, a = 0})", "0"},
        // A metatable's defaults are not read: colours are plain tables.
        {"TableToDWORD(setmetatable({r = 1, g = 2}, {__index = {b = 3}}))", "4294967295"},
        {"TableToDWORD(setmetatable({r = 1, g = 2, b = 3}, "
         "{__index = function() error('not read') end}))",
         "4278256131"},
    });
}

TEST(GeometryBindings, TestPointInRect)
{
    RegisterOnce();
    // Arguments are the point's x and y, then the rectangle's x, y, width and height. Edges count
    // as inside, so (10, 10) lies in the 10 by 10 rectangle at 0, 0 while 10.5 does not; a NaN
    // coordinate gives false.
    ExpectValues({
        {"TestPointInRect(0, 0, 0, 0, 10, 10)", "true"},
        {"TestPointInRect(10, 10, 0, 0, 10, 10)", "true"},
        {"TestPointInRect(10, 0, 0, 0, 10, 10)", "true"},
        {"TestPointInRect(0, 10, 0, 0, 10, 10)", "true"},
        {"TestPointInRect(5, 5, 0, 0, 10, 10)", "true"},
        {"TestPointInRect(10.5, 5, 0, 0, 10, 10)", "false"},
        {"TestPointInRect(-0.5, 5, 0, 0, 10, 10)", "false"},
        {"TestPointInRect(5, -0.5, 0, 0, 10, 10)", "false"},
        {"TestPointInRect(5, 10.5, 0, 0, 10, 10)", "false"},
        {"TestPointInRect(-15, -15, -20, -20, 10, 10)", "true"},
        // Width 0: only the left edge line is inside.
        {"TestPointInRect(3, 5, 3, 0, 0, 10)", "true"},
        {"TestPointInRect(3.01, 5, 3, 0, 0, 10)", "false"},
        {"TestPointInRect(2.99, 5, 3, 0, 0, 10)", "false"},
        {"TestPointInRect(0/0, 5, 0, 0, 10, 10)", "false"},
    });
    test::LogCapture log;
    // Too few arguments make the call fail and log an error.
    EXPECT_FALSE(RunLua("TestPointInRect(1, 2)"));
    EXPECT_FALSE(log.lines().empty());
}

} // namespace

/*
 * Checks that a Lua number becomes an int32 by truncating toward zero and wrapping modulo 2^32,
 * both through TruncateToInt32 and through the integer parameters of functions bound with luabind.
 * Each case is a Lua expression, so values such as 2^63, math.huge and 0/0 can be written
 * directly.
 */
#include "foundation/NumberConversion.h"
#include "foundation/ScriptBinding.h"

#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>
#include <luabind/function.hpp>
#include <luabind/scope.hpp>

#include <string>
#include <vector>

namespace {

int32_t PassInt(int32_t value) { return value; }
uint32_t PassUnsigned(uint32_t value) { return value; }

struct Case {
    const char* lua; // a Lua expression
    int32_t expected;
};

// -4294967296 - 7.5 truncates to -4294967303, which is -7 modulo 2^32. 2^52 + 2^33 + 3 keeps only
// 3, because both powers are multiples of 2^32. Infinities, NaN and magnitudes from 2^63 up give
// 0.
const std::vector<Case> kCases = {
    {"0", 0},
    {"2.9", 2},
    {"-2.9", -2},
    {"-0.5", 0},
    {"255.999", 255},
    {"2147483647", 2147483647},
    {"2147483648", -2147483647 - 1},
    {"4294967295", -1},
    {"4294967296 + 7", 7},
    {"-4294967296 - 7.5", -7},
    {"2^52 + 2^33 + 3", 3},
    {"2^63", 0},
    {"-2^63", 0},
    {"1e300", 0},
    {"math.huge", 0},
    {"-math.huge", 0},
    {"0/0", 0},
};

TEST(NumberConversion, TruncatesTowardZeroAndWraps)
{
    ASSERT_TRUE(test::RunLua("numberCases = {}"));
    for (const Case& c : kCases) {
        ASSERT_TRUE(test::RunLua(std::string("conversionInput = ") + c.lua)) << c.lua;
        // The value is read back through the stack and popped, so the shared state's stack is
        // level between cases.
        lua_getglobal(test::State(), "conversionInput");
        const double value = lua_tonumber(test::State(), -1);
        lua_pop(test::State(), 1);
        EXPECT_EQ(ph::TruncateToInt32(value), c.expected) << c.lua;
    }
}

// Integer parameters of bound functions follow the same rule (the binding
// layer's own conversion, not ours; beyond 2^63 it gives 0 as x86-64 does).
TEST(NumberConversion, BoundIntegerParametersFollowTheRule)
{
    // The static makes the registration run only once, however often the test runs in the process.
    static const bool registered = [] {
        luabind::module(test::State())[
            luabind::def("PassInt", &PassInt),
            luabind::def("PassUnsigned", &PassUnsigned)
        ];
        return true;
    }();
    (void)registered;
    for (const Case& c : kCases) {
        ASSERT_TRUE(test::RunLua(std::string("passedInt = PassInt(") + c.lua + ")\n" +
                                 "passedUnsigned = PassUnsigned(" + c.lua + ")"))
            << c.lua;
        EXPECT_EQ(test::GlobalText("passedInt"), std::to_string(c.expected)) << c.lua;
        // The unsigned parameter receives the same bits: -1 reads back as 4294967295.
        EXPECT_EQ(test::GlobalText("passedUnsigned"),
                  std::to_string(static_cast<uint32_t>(c.expected)))
            << c.lua;
    }
}

} // namespace

/*
 * Runs a Lua script that exercises Lua 5.1 functions and expects no failures, eleven cases and no
 * log lines.
 */
#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(LuaCompat, FunctionsOfLua51WorkFromAScript)
{
    test::LogCapture log;
    ASSERT_TRUE(test::RunTestScript("compat51.lua"));
    EXPECT_EQ(test::GlobalText("compatFailures"), "");
    EXPECT_EQ(test::GlobalText("compatCases"), "11");
    EXPECT_TRUE(log.lines().empty());
}

} // namespace

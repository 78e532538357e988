/*
 * Checks the split_string script binding from Lua. The bindings are registered once into the
 * shared test state. A Lua helper turns each returned table into one bracketed, "|"-joined string,
 * so a single text comparison checks the token count, the order and any empty tokens. Calls with
 * bad arguments must fail as script errors, each writing one log line.
 */
#include "foundation/StringUtilBindings.h"

#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The function-local static calls RegisterStringUtilBindings only on the first call, so both tests
// share one registration whatever order they run in.
void RegisterOnce()
{
    static const bool registered = RegisterStringUtilBindings(test::State());
    (void)registered;
}

struct SplitCase {
    const char* call;     // Lua expression
    const char* expected; // tokens joined with "|", each in brackets
};

TEST(StringUtilBindings, SplitStringFromLua)
{
    RegisterOnce();
    // Each token is wrapped in brackets, so an empty token shows as "[]" and an empty table joins
    // to "".
    ASSERT_TRUE(test::RunLua("function JoinTokens(t)\n"
                             "  local out = {}\n"
                             "  for i, v in ipairs(t) do out[i] = '[' .. v .. ']' end\n"
                             "  return table.concat(out, '|')\n"
                             "end"));
    // The optional arguments come in order: separators, quote characters, then the trim flag. With
    // quotes given as '', quotes are ordinary characters, so "a,\"b,c\"" split on ',' gives [a],
    // ["b] and [c"].
    const std::vector<SplitCase> cases = {
        {"split_string('a  \"b c\" d')", "[a]|[b c]|[d]"},
        {"split_string('\\ta\\tb ')", "[a]|[b]"},
        {"split_string('')", ""},
        {"split_string('x\"a b\"y')", "[x\"a b\"]|[y]"},
        {"split_string('a \"\" b')", "[a]|[]|[b]"},
        {"split_string('a,b;c d', ',;')", "[a]|[b]|[c d]"},
        {"split_string('a,#b,c#,d', ',', '#')", "[a]|[b,c]|[d]"},
        {"split_string('a,\"b,c\"', ',', '')", "[a]|[\"b]|[c\"]"},
        {"split_string(\"'a b \", ' ', \"'\", true)", "[a b]"},
        {"split_string(\"'a b \", ' ', \"'\", false)", "[a b ]"},
    };
    for (const auto& c : cases) {
        // Each call runs as its own chunk and stores its result in the global splitResult, which
        // GlobalText reads back; the call text is the failure message.
        ASSERT_TRUE(test::RunLua(std::string("splitResult = JoinTokens(") + c.call + ")")) << c.call;
        EXPECT_EQ(test::GlobalText("splitResult"), c.expected) << c.call;
    }

    // A fresh table each call, indexed from 1.
    ASSERT_TRUE(test::RunLua("local a, b = split_string('x y'), split_string('x y')\n"
                             "splitFresh = (a ~= b) and #a == 2 and a[1] == 'x' and a[0] == nil"));
    // The flag is "true" only if the two calls returned distinct tables, each holding two tokens
    // starting at index 1.
    EXPECT_EQ(test::GlobalText("splitFresh"), "true");
}

TEST(StringUtilBindings, BadArgumentsAreScriptErrors)
{
    RegisterOnce();
    test::LogCapture log;
    EXPECT_FALSE(test::RunLua("split_string()"));
    EXPECT_FALSE(test::RunLua("split_string({})"));
    // Each rejected call must log exactly one line, so two bad calls give a count of 2.
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace

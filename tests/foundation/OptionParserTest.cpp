/*
 * Tests ParseOptions, which splits command-line tokens into an option map and a list of
 * non-options under a spec in which a letter followed by ':' takes a value, and StripQuotes, which
 * removes one enclosing pair of quotes. The return value counts recognised options, repeats
 * included. An unknown letter is recorded under '?' and not counted, and a missing value makes the
 * result -1 with ':' recorded. Long options accept any name and get a value only after '='.
 */
#include "foundation/OptionParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

// n is a flag; l and e take a value, either from the rest of the cluster or from the next token.
const std::string kSpec = "nl:e:";
// These characters may enclose a value; an empty set turns unquoting off.
const std::string kQuotes = "\"'";

struct ParseCase {
    const char* name;
    Tokens tokens;
    ph::OptionMap expected;
    int result;
    Tokens nonOptions;
};

TEST(OptionParser, Cases)
{
    // Flags are stored as "true". Tokens after "--" or a lone "-" go to neither output, and a
    // short option takes the next token as its value even when that token starts with a dash.
    const std::vector<ParseCase> cases = {
        {"flag", {"-n"}, {{"n", "true"}}, 1, {}},
        {"combined flag and value", {"-nl5"}, {{"n", "true"}, {"l", "5"}}, 2, {}},
        {"value in the next token", {"-l", "5"}, {{"l", "5"}}, 1, {}},
        {"next token is a value even with a dash", {"-l", "-n"}, {{"l", "-n"}}, 1, {}},
        {"missing value at the end", {"-n", "-l"}, {{"n", "true"}, {":", "true"}}, -1, {}},
        {"unknown letter does not take the next token", {"-x", "5"}, {{"?", "true"}}, 0, {"5"}},
        {"colon in a cluster is unknown", {"-n:"}, {{"n", "true"}, {"?", "true"}}, 1, {}},
        {"repeated option keeps the first", {"-l", "5", "-l", "6"}, {{"l", "5"}}, 2, {}},
        {"long option with value", {"--fullscreen=1"}, {{"fullscreen", "1"}}, 1, {}},
        {"long flag", {"--killmusic"}, {{"killmusic", "true"}}, 1, {}},
        {"long option with quoted value", {"--execute=\"print('hi')\""},
         {{"execute", "print('hi')"}}, 1, {}},
        {"long option with empty value", {"--execute="}, {{"execute", ""}}, 1, {}},
        {"value after the first equals sign", {"--execute=a=b"}, {{"execute", "a=b"}}, 1, {}},
        {"long option never takes the next token", {"--loadlevel", "3"}, {{"loadlevel", "true"}}, 1,
         {"3"}},
        {"double dash ends the options", {"-n", "--", "-l", "5", "x"}, {{"n", "true"}}, 1, {}},
        {"single dash ends the options", {"a", "-", "-n"}, {}, 0, {"a"}},
        {"empty token is a non-option", {"", "-n", "b"}, {{"n", "true"}}, 1, {"", "b"}},
        {"short value is unquoted", {"-e", "'x = 1'"}, {{"e", "x = 1"}}, 1, {}},
        {"value in the cluster is unquoted", {"-e\"y\""}, {{"e", "y"}}, 1, {}},
        {"last letter of the spec takes no value", {"-e5", "-q"}, {{"e", "5"}, {"?", "true"}}, 1, {}},
    };
    for (const auto& c : cases) {
        ph::OptionMap options;
        Tokens nonOptions;
        // Each case gets fresh outputs, so no entries carry over from an earlier case.
        EXPECT_EQ(ph::ParseOptions(options, nonOptions, c.tokens, kSpec, kQuotes), c.result) << c.name;
        EXPECT_EQ(options, c.expected) << c.name;
        EXPECT_EQ(nonOptions, c.nonOptions) << c.name;
    }
}

TEST(OptionParser, LetterAtTheEndOfTheSpecIsAFlag)
{
    ph::OptionMap options;
    Tokens nonOptions;
    // With spec "a:b", a takes the rest of the cluster, "b", as its value, so b is not read as a
    // letter and "c" stays a non-option.
    EXPECT_EQ(ph::ParseOptions(options, nonOptions, {"-ab", "c"}, "a:b", kQuotes), 1);
    EXPECT_EQ(options, (ph::OptionMap{{"a", "b"}}));
    EXPECT_EQ(nonOptions, Tokens{"c"});

    options.clear();
    nonOptions.clear();
    // b is the last letter of the spec and has no ':' after it, so on its own it is a flag.
    EXPECT_EQ(ph::ParseOptions(options, nonOptions, {"-b", "c"}, "a:b", kQuotes), 1);
    EXPECT_EQ(options, (ph::OptionMap{{"b", "true"}}));
}

TEST(OptionParser, NoQuoteStrippingWithoutQuoteCharacters)
{
    ph::OptionMap options;
    Tokens nonOptions;
    // With no quote characters the quotes are kept, in the long value and in the short one.
    ph::ParseOptions(options, nonOptions, {"--execute=\"x\"", "-l", "'5'"}, kSpec, "");
    EXPECT_EQ(options, (ph::OptionMap{{"execute", "\"x\""}, {"l", "'5'"}}));
}

struct StripCase {
    std::string value;
    std::string expected;
};

TEST(OptionParser, StripQuotes)
{
    // A one-character value can never be a pair, so a lone quote is kept.
    const std::vector<StripCase> cases = {
        {"", ""},
        {"\"", "\""},
        {"\"\"", ""},
        {"''", ""},
        {"\"abc\"", "abc"},
        {"'abc'", "abc"},
        {"'a\"", "'a\""},       // different quote characters are not a pair
        {"abc", "abc"},
        // Only enclosing quotes are removed: a quote inside the value must not
        // cost the value its first and last characters.
        {"a\"bc\"d", "a\"bc\"d"},
        {"x'y'", "x'y'"},
        {"\"ab", "\"ab"},
        {"ab\"", "ab\""},
        {"\"a\"b\"", "a\"b"},   // one pair only
        {"\"'a'\"", "'a'"},
    };
    // The value is printed in brackets so that an empty value is visible in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(ph::StripQuotes(c.value, kQuotes), c.expected) << "[" << c.value << "]";
}

} // namespace

/*
 * Table-driven checks of ph::Tokenize(text, separators, quotes, trim). Each case compares the
 * whole token vector, so the token count and the contents are checked together. Each case's name
 * states the rule it pins and is printed when that case fails.
 */
#include "foundation/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

// One row of the table; name is only the failure message.
struct TokenizeCase {
    const char* name;
    std::string text;
    std::string separators;
    std::string quotes;
    bool trim;
    Tokens expected;
};

// Tab and space, used as the default separators; kQuotes holds both the double and the single
// quote.
const std::string kBlanks = "\t ";
const std::string kQuotes = "\"'";

TEST(Tokenizer, Cases)
{
    // Key rules shown here: a quote that opens a token is dropped, but one that starts mid-token
    // is kept and ends the token at its partner. Trim only cuts the tail of an unclosed quote, so
    // "'a b " gives "a b" with trim and "a b " without. A character listed as both separator and
    // quote acts as a quote, so "a|'b|c'|d" yields "b|c".
    const std::vector<TokenizeCase> cases = {
        {"empty text", "", kBlanks, kQuotes, true, {}},
        {"only separators", " \t  ", kBlanks, kQuotes, true, {}},
        {"runs of separators give no empty tokens", "  a \t b  ", kBlanks, kQuotes, true, {"a", "b"}},
        {"quote opening a token is dropped", "a  \"b c\" d", kBlanks, kQuotes, true, {"a", "b c", "d"}},
        {"single quotes too", "'x y'", kBlanks, kQuotes, true, {"x y"}},
        {"quote mid-token keeps both quotes and ends the token", "x\"a b\"y", kBlanks, kQuotes, true,
         {"x\"a b\"", "y"}},
        {"empty quotes give an empty token", "a \"\" b", kBlanks, kQuotes, true, {"a", "", "b"}},
        {"token ends at the closing quote", "\"ab\"cd", kBlanks, kQuotes, true, {"ab", "cd"}},
        {"other quote inside a quote is ordinary", "\"it's here\"", kBlanks, kQuotes, true,
         {"it's here"}},
        {"unclosed quote, trimmed", "'a b ", kBlanks, kQuotes, true, {"a b"}},
        {"unclosed quote, not trimmed", "'a b ", kBlanks, kQuotes, false, {"a b "}},
        {"trim only cuts after an open quote", "a b ", kBlanks, kQuotes, true, {"a", "b"}},
        {"unclosed quote of blanks trims to an empty token", "a '  ", kBlanks, kQuotes, true, {"a", ""}},
        {"custom separators", "a,b;;c", ",;", kQuotes, true, {"a", "b", "c"}},
        {"blanks are ordinary with custom separators", "a b,c", ",", kQuotes, true, {"a b", "c"}},
        {"a quote listed as separator stays a quote", "a|'b|c'|d", "|'", "'", true, {"a", "b|c", "d"}},
        {"no quote characters", "\"a b\"", kBlanks, "", true, {"\"a", "b\""}},
        {"option-like text", "-n --execute=\"print(1)\" -l 5", kBlanks, kQuotes, true,
         {"-n", "--execute=\"print(1)\"", "-l", "5"}},
    };
    // The case name is streamed so a failing row identifies itself.
    for (const auto& c : cases)
        EXPECT_EQ(ph::Tokenize(c.text, c.separators, c.quotes, c.trim), c.expected) << c.name;
}

} // namespace

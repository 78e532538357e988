/*
 * Table-driven tests of the ph string helpers: UTF-8 to UTF-16 conversion, line counting,
 * reversal, case-insensitive compare, hex parsing and formatting, path splitting, separator
 * splitting and printf-style formatting. The conversion tests cover malformed input, pointer
 * alignment and a length-limited overload that writes into a caller's buffer. The other tables pin
 * down edge cases such as empty text, trailing separators and dots past a slash.
 */
#include "foundation/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WideCase {
    const char* name;
    std::string utf8;
    std::u16string expected;
};

TEST(String, ToWideStringTable)
{
    // Malformed bytes are dropped, not replaced: a cut sequence loses its lead bytes but keeps the
    // ASCII byte that cut it, and a four-byte sequence gives two UTF-16 units.
    const std::vector<WideCase> cases = {
        {"empty", "", u""},
        {"ascii", "hello", u"hello"},
        {"long ascii crosses the aligned fast path", "abcdefghijklmnopqrstuvwxyz0123456789",
         u"abcdefghijklmnopqrstuvwxyz0123456789"},
        {"two-byte", "h\xC3\xA9llo", {0x68, 0xE9, 0x6C, 0x6C, 0x6F}},
        {"three-byte", "\xE2\x82\xAC", {0x20AC}},
        {"four-byte becomes a surrogate pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"four-byte amid ascii", "abcd\xF0\x9F\x98\x80" "efgh", {'a', 'b', 'c', 'd', 0xD83D, 0xDE00, 'e', 'f', 'g', 'h'}},
        {"stray continuation byte vanishes", "a\x80" "b", u"ab"},
        {"sequence cut by the end", "\xE2\x82", u""},
        {"sequence cut by a non-continuation", "\xE2\x82" "a", u"a"},
        {"lead bytes F8..FF vanish", "\xF8\xFF" "x", u"x"},
        {"entirely invalid", "\x80\x81\xBF", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ph::ToWideString(c.utf8), c.expected) << c.name;
    // A null pointer converts to an empty string.
    EXPECT_EQ(ph::ToWideString(static_cast<const char*>(nullptr)), u"");
}

TEST(String, ToWideStringAtEveryAlignment)
{
    // The fast path depends on the input's address; shift a mixed text through
    // all four alignments.
    const std::string text = "ab\xC3\xA9" "cdefgh\xF0\x9F\x98\x80ijklmnop";
    const std::u16string expected = {'a', 'b', 0xE9, 'c', 'd', 'e', 'f', 'g', 'h', 0xD83D, 0xDE00,
                                     'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
    // Prefixing shift filler bytes and passing a pointer past them starts the same 22-byte text at
    // four different offsets, each expected to give the same 19 units.
    for (int shift = 0; shift < 4; ++shift) {
        std::string buffer(shift, 'x');
        buffer += text;
        EXPECT_EQ(ph::ToWideString(buffer.c_str() + shift), expected) << "shift " << shift;
    }
}

TEST(String, ToWideStringIntoABufferOfAPrefix)
{
    // The buffer's old content goes; only the first `length` bytes count,
    // and a sequence cut by that length is dropped like one cut by the end.
    std::u16string out = u"old content that is longer";
    const char* text = "h\xC3\xA9llo \xE2\x82\xAC";
    // Three bytes cover 'h' and the whole two-byte sequence; two bytes cut that sequence and leave
    // only "h"; ten bytes are the whole text (1 + 2 + 4 + 3), giving 7 units.
    ph::ToWideString(text, 3, out);
    EXPECT_EQ(out, std::u16string({0x68, 0xE9}));
    ph::ToWideString(text, 2, out);
    EXPECT_EQ(out, u"h");
    ph::ToWideString(text, 10, out);
    EXPECT_EQ(out, std::u16string({0x68, 0xE9, 'l', 'l', 'o', ' ', 0x20AC}));
    ph::ToWideString(text, 0, out);
    EXPECT_EQ(out, u"");
    ph::ToWideString(nullptr, 5, out);
    EXPECT_EQ(out, u"");
}

TEST(String, CountLinesReverseAndCase)
{
    // Lines are counted as newlines plus one, so empty text is one line and a trailing newline
    // adds an empty last line: "a\nb\n" gives 3.
    EXPECT_EQ(ph::CountLines(""), 1);
    EXPECT_EQ(ph::CountLines("a\nb\n"), 3);
    EXPECT_EQ(ph::CountLines("a\nb\nc"), 3);

    std::string text = "abc";
    ph::ReverseString(text);
    EXPECT_EQ(text, "cba");

    // The compare ignores case only; texts of different length never match.
    EXPECT_TRUE(ph::EqualsIgnoreCase("Data/Fonts", "data/FONTS"));
    EXPECT_FALSE(ph::EqualsIgnoreCase("abc", "abcd"));
    EXPECT_FALSE(ph::EqualsIgnoreCase("abc", "abd"));
    EXPECT_TRUE(ph::EqualsIgnoreCase("", ""));
}

TEST(String, HexConversions)
{
    // Parsing skips leading whitespace, stops at the first non-hex character, gives 0 when no
    // digit is found and covers the full 32-bit range.
    const std::vector<std::pair<std::string, uint32_t>> parse = {
        {"FF", 0xFF}, {"ff00ff", 0xFF00FF}, {"  \t\n1a", 0x1A}, {"80FF0000", 0x80FF0000},
        {"12zz", 0x12}, {"", 0}, {"zz", 0}, {"FFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : parse)
        EXPECT_EQ(ph::ParseHexInt(text), value) << '"' << text << '"';

    // Output is always eight upper-case digits, padded with zeros.
    EXPECT_EQ(ph::ToHexString(255), "000000FF");
    EXPECT_EQ(ph::ToHexString(static_cast<uint32_t>(-1)), "FFFFFFFF");
    EXPECT_EQ(ph::ToHexString(0xABCDEF01), "ABCDEF01");
}

struct PathCase {
    std::string path, extension, baseName, directory;
};

TEST(String, PathHelpersTable)
{
    // The extension is everything after the last dot, even past a slash ("dir.d/file" gives
    // "d/file"); a trailing slash is dropped before the base name and directory are taken, and a
    // lone root gives empty parts.
    const std::vector<PathCase> cases = {
        {"data/fonts/SystemFont.fnt", "fnt", "SystemFont", "data/fonts"},
        {"a/b/", "", "b", "a"},
        {"name", "", "name", ""},
        {"archive.tar.gz", "gz", "archive.tar", ""},
        {"dir.d/file", "d/file", "file", "dir.d"},
        {"", "", "", ""},
        {"/", "", "", ""},
        {"/root.txt", "txt", "root", ""},
        {"a/b.c/", "c/", "b", "a"},
        {".hidden", "hidden", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ph::GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(ph::GetBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(ph::GetDirectory(c.path), c.directory) << c.path;
    }

    std::string windows = "data\\scripts\\main.lua";
    // Converts backslashes in place.
    ph::ToForwardSlashes(windows);
    EXPECT_EQ(windows, "data/scripts/main.lua");
}

TEST(String, SplitStringTable)
{
    using Pieces = std::vector<std::string>;
    // Empty pieces are kept, empty text gives one empty piece, a separator may be longer than one
    // character, and an empty separator returns the whole text.
    const std::vector<std::tuple<std::string, std::string, Pieces>> cases = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {",a,", ",", {"", "a", ""}},
        {"a::b", "::", {"a", "b"}},
        {"line1\nline2", "\n", {"line1", "line2"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& [text, separator, pieces] : cases)
        EXPECT_EQ(ph::SplitString(text, separator), pieces) << '"' << text << '"';
}

TEST(String, FormatGrowsPastAnyBuffer)
{
    EXPECT_EQ(ph::Format("%s %d %.2f", "mode", 1024, 0.5), "mode 1024 0.50");
    const std::string longText(5000, 'x');
    // The 5000-character argument checks that the result is not limited to a fixed buffer; the
    // lengths 1023 and 1024 check both sides of 1024.
    const std::string result = ph::Format("[%s]", longText.c_str());
    ASSERT_EQ(result.size(), 5002u);
    EXPECT_EQ(result.front(), '[');
    EXPECT_EQ(result.back(), ']');
    EXPECT_EQ(ph::Format("%s", std::string(1023, 'y').c_str()).size(), 1023u);
    EXPECT_EQ(ph::Format("%s", std::string(1024, 'y').c_str()).size(), 1024u);
}

} // namespace

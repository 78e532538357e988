// The "[ENGSTRINGTABLE]" reader, fed a table of small files through the file
// system.
#include "engine/Engine_Impl.h"
#include "engine/Engine_StringTable.h"
#include "foundation/FileSystem.h"
#include "tests/foundation/FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every table file must begin with this header; cases with withHeader set get it put in front of
// their contents.
const std::string kHeader = "[ENGSTRINGTABLE]";
// Marks a name with no entry, so a null lookup and an expected absence compare as equal strings.
const char* const kNoEntry = "<none>";

// The file system reads relative names from a private folder while it lives.
class StringTableFiles {
public:
    // Remembers the file system's base path and points it at the temporary folder; the destructor
    // restores it, so this object must exist before any table is read.
    StringTableFiles() : previous_(ph::FileSystem::Instance()->GetBasePath())
    {
        ph::FileSystem::Instance()->SetBasePath(folder_.path());
    }
    ~StringTableFiles() { ph::FileSystem::Instance()->SetBasePath(previous_); }

    void Add(const std::string& name, const std::string& contents) const
    {
        folder_.AddFile(name, contents);
    }

private:
    // Declared before previous_, so the folder is built before the constructor body uses its path.
    testfiles::TempFolder folder_;
    std::string previous_;
};

// Turns a lookup into a string and maps a missing name to kNoEntry.
std::string Lookup(const Engine_StringTable& table, const std::string& name)
{
    const char* value = table.GetString(name.c_str());
    return value ? value : kNoEntry;
}

// True only when the format complaint for this file was logged exactly once.
bool LoggedIncorrectFormat(const testfiles::LogCapture& log, const std::string& file)
{
    const std::string expected = "String table " + file + " has incorrect format.";
    return std::count(log.lines().begin(), log.lines().end(), expected) == 1;
}

struct TableCase {
    const char* what;
    std::string contents; // without the header when withHeader
    std::vector<std::pair<std::string, std::string>> expected; // name -> value or kNoEntry
    bool incorrectFormat;
    // False for cases whose contents are used as given, such as a wrong or cut-short header.
    bool withHeader = true;
};

TEST(Engine_StringTable, ReadsTheFileFormat)
{
    // Seventy characters, so the cases can show the cut to 63: only the first 63 characters find
    // the entry, and neither the full name nor 62 characters does.
    const std::string longName(70, 'N');
    // In the folding cases, a line break inside a value together with the blanks that follow
    // becomes one space: "Hello", a break, four spaces and "world" read "Hello world"; an escaped
    // \n before the break keeps its newline and still gains that space.
    const std::vector<TableCase> cases = {
        {"plain entries, blanks around '='",
         "\nA=\"one\"\n  B   =   \"two\"\tC=\"\"\n",
         {{"A", "one"}, {"B", "two"}, {"C", ""}, {"a", kNoEntry}},
         false},
        {"escapes",
         "\nQ=\"say \\\"hi\\\" now\"\nN=\"line\\nnext\"\nS=\"back\\\\slash \\q\\;\"\n",
         {{"Q", "say \"hi\" now"}, {"N", "line\nnext"}, {"S", "back\\slash q;"}},
         false},
        {"line folding",
         "\nF=\"Hello\n    world\"\nG=\"Hello   \r\n\t \r\n  world  \"\n"
         "E=\"kept\\n\n   here\"\nT=\"ends\n   \"\n",
         {{"F", "Hello world"}, {"G", "Hello world  "}, {"E", "kept\n here"}, {"T", "ends "}},
         false},
        {"comments, also after a value",
         "\n; a comment \"with quotes\" = \nA=\"x\" ; trailing\n;B=\"hidden\"\nC=\"y;z\"\n",
         {{"A", "x"}, {"B", kNoEntry}, {";B", kNoEntry}, {"C", "y;z"}},
         false},
        {"last line a comment without a line break",
         "\nA=\"x\"\n; the end",
         {{"A", "x"}},
         false},
        {"a name over 63 characters keeps 63",
         "\n" + longName + "=\"long\"\n",
         {{longName.substr(0, 63), "long"}, {longName, kNoEntry}, {longName.substr(0, 62), kNoEntry}},
         false},
        {"a name defined twice answers the later text",
         "\nA=\"first\"\nA=\"second\"\n",
         {{"A", "second"}},
         false},
        {"Windows line ends",
         "\r\nA=\"x\"\r\nB=\"y\"\r\n",
         {{"A", "x"}, {"B", "y"}},
         false},
        {"a bad header keeps nothing",
         "[STRINGTABLE]\nA=\"x\"\n",
         {{"A", kNoEntry}},
         true,
         false},
        {"a file shorter than the header",
         "[ENG",
         {},
         true,
         false},
        {"a missing '=' keeps the entries before it",
         "\nA=\"x\"\nB \"y\"\nC=\"z\"\n",
         {{"A", "x"}, {"B", kNoEntry}, {"C", kNoEntry}},
         true},
        {"a missing opening quote",
         "\nA=\"x\"\nB=y\"\n",
         {{"A", "x"}, {"B", kNoEntry}},
         true},
        {"a file that is exactly the header",
         "",
         {},
         false},
        {"the header and its line break",
         "\n",
         {},
         false},
        {"a name at the very end",
         "\nA=\"x\"\nDANGLING",
         {{"A", "x"}, {"DANGLING", kNoEntry}},
         false},
        {"the file ends inside a value",
         "\nA=\"x\"\nB=\"unfinished",
         {{"A", "x"}, {"B", "unfinished"}},
         false},
        {"the file ends in a lone backslash inside a value",
         "\nA=\"x\"\nB=\"abc\\",
         {{"A", "x"}, {"B", "abc"}},
         false},
        {"the file ends after '='",
         "\nA=\"x\"\nB = ",
         {{"A", "x"}, {"B", kNoEntry}},
         true},
    };

    // One folder serves every case; each case overwrites table.txt and gets a fresh log capture,
    // so a complaint from one case cannot count for the next.
    StringTableFiles files;
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.what);
        files.Add("table.txt", c.withHeader ? kHeader + c.contents : c.contents);
        testfiles::LogCapture log;
        Engine_StringTable table("table.txt");
        for (const auto& entry : c.expected)
            EXPECT_EQ(Lookup(table, entry.first), entry.second) << entry.first;
        EXPECT_EQ(LoggedIncorrectFormat(log, "table.txt"), c.incorrectFormat);
    }
}

TEST(Engine_StringTable, ValuesStopAt8191Characters)
{
    StringTableFiles files;
    // The 9000-character value keeps its first 8191 characters; the rest up to the closing quote
    // is skipped, so NEXT still parses.
    files.Add("big.txt", kHeader + "\nBIG=\"" + std::string(9000, 'x') + "\"\nNEXT=\"after\"\n");
    Engine_StringTable table("big.txt");
    EXPECT_EQ(Lookup(table, "BIG"), std::string(8191, 'x'));
    EXPECT_EQ(Lookup(table, "NEXT"), "after");
}

TEST(Engine_StringTable, MissingFileGivesAnEmptyTableThatTakesEntries)
{
    StringTableFiles files;
    files.Add("data/file.txt", kHeader + "\nA=\"from file\"\n");
    testfiles::LogCapture log;
    // A missing file logs "file not found" and leaves the table empty.
    Engine_StringTable missing("nothing.txt");
    EXPECT_EQ(Lookup(missing, "A"), kNoEntry);
    // A folder is not a table file.
    Engine_StringTable folder("data");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"file not found nothing.txt",
                                                       "file not found data"}));

    // Added entries go in front of the file's; names are cut to 63 characters.
    Engine_StringTable table("data/file.txt");
    // The file also defines A, yet the lookup answers "added", so added entries are searched
    // first.
    table.AddString("A", "added");
    table.AddString(std::string(80, 'L').c_str(), "long");
    EXPECT_EQ(Lookup(table, "A"), "added");
    EXPECT_EQ(Lookup(table, std::string(63, 'L')), "long");
    // A null name finds nothing.
    EXPECT_EQ(table.GetString(nullptr), nullptr);
}

TEST(Engine_StringTable, HoldsAnEngineReferenceForItsLife)
{
    // No engine exists before the table; creating the table brings one into being, and destroying
    // the table drops that reference, so the instance goes away again.
    ASSERT_EQ(Engine_Impl::Instance(), nullptr);
    {
        Engine_StringTable table("nothing.txt");
        EXPECT_NE(Engine_Impl::Instance(), nullptr);
    }
    EXPECT_EQ(Engine_Impl::Instance(), nullptr);
}

} // namespace

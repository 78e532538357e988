/*
 * Tests the log: when its file is created and emptied, the layout of its lines, the level filter,
 * the listener, and that logging leaves autorelease pools alone. Since the log sets itself up once
 * per process, each test body runs inside EXPECT_EXIT in a child process that reports through its
 * exit code and standard error. The parent then reads the log file the child left in a shared
 * temporary folder, whose path reaches the child through an environment variable set by the
 * parent's fixture.
 */
#include "foundation/AutoreleasePool.h"
#include "foundation/Log.h"
#include "foundation/RefCounter.h"
#include "tests/foundation/FileTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

using testing::HasSubstr;
using testing::Not;

namespace {

// Set by the parent's fixture and read by the child's, which runs the constructor again in the
// fresh process.
const char* const kFolderVariable = "VELLMOOR_LOG_TEST_FOLDER";

// Splits on newlines; getline yields no empty piece after a final newline, so a file ending in one
// gives no trailing empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log sets itself up once per process, so every test logs in a child
// that starts the test program afresh ("threadsafe" death-test style) and
// the parent looks at the files afterwards. The child re-runs the fixture's
// set-up, and finds the parent's folder through the environment.
class LogTest : public testing::Test {
protected:
    LogTest()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // In the child the variable is already set, so it reuses the parent's folder and owns
        // nothing; only the parent creates the folder and deletes it later.
        if (const char* shared = std::getenv(kFolderVariable)) {
            folder_ = shared;
        } else {
            owned_.emplace();
            folder_ = owned_->path();
            setenv(kFolderVariable, folder_.c_str(), 1);
        }
    }
    // Unsetting keeps the next test's fixture from picking up this test's folder after it has been
    // deleted.
    ~LogTest() override { unsetenv(kFolderVariable); }

    std::string LogFile() const { return folder_ + "Log.log"; }

    // Only the parent owns the folder: a child ends without cleaning up.
    std::optional<testfiles::TempFolder> owned_;
    std::string folder_;
};

// Receives lines in the child; the count is its exit code.
// "hh:mm:ss.mmm " in front of the level.
bool StartsWithTime(const std::string& line)
{
    // Each '0' in the shape matches any digit and every other character must match exactly, so
    // "12:34:56.789 " passes and "12:34:5x.789 " does not.
    const std::string shape = "00:00:00.000 ";
    if (line.size() < shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == '0' ? !digit : line[i] != shape[i])
            return false;
    }
    return true;
}

// Counts listener calls in the child; tests fold the count into the exit code.
int listenedLines = 0;
void Listen(int, const ph::string&, void*)
{
    ++listenedLines;
}

int textsBuilt = 0;
// Counts how often a line's operands are evaluated; SuppressedLineOpensNothing expects zero,
// meaning a suppressed line never builds its text.
int BuildText()
{
    return ++textsBuilt;
}

} // namespace

TEST_F(LogTest, SuppressedLineOpensNothing)
{
    // An info line at the default verbosity is dropped: exit code 0 shows the listener never ran
    // and BuildText was never called, and the text must not reach stderr.
    EXPECT_EXIT(
        {
            ph::SetLogFileName(LogFile());
            ph::SetLogListener(&Listen, nullptr);
            PH_LOG(ph::kLogInfo) << "info " << BuildText();
            std::exit(listenedLines + textsBuilt);
        },
        testing::ExitedWithCode(0), Not(HasSubstr("info")));
    EXPECT_FALSE(testfiles::FileExists(LogFile())) << "no line, no file";
}

TEST_F(LogTest, FirstLineEmptiesTheFileAndFollowsTheStartLine)
{
    // Stale text in the file must be gone once the first line is logged.
    testfiles::WriteFile(LogFile(), "left from an earlier run\n");
    EXPECT_EXIT(
        {
            ph::SetLogFileName(LogFile());
            PH_LOG(ph::kLogError) << "file not found " << "data/x.lua";
            PH_LOG(ph::kLogWarning) << "suppressed";
            PH_LOG(ph::kLogError) << "value " << 42 << ' ' << 1.5;
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        AllOf(HasSubstr("ERROR: file not found data/x.lua"), HasSubstr("ERROR: value 42 1.5")));

    // substr(13) skips the 13-character time stamp; the first line is the log's own start line at
    // INFO, and the warning in between is dropped at the default verbosity.
    const std::vector<std::string> lines = Lines(testfiles::ReadFile(LogFile()));
    const std::vector<std::string> expected = {
        "INFO : [Log started]", "ERROR: file not found data/x.lua", "ERROR: value 42 1.5"};
    ASSERT_EQ(lines.size(), expected.size()) << testfiles::ReadFile(LogFile());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(StartsWithTime(lines[i])) << lines[i];
        EXPECT_EQ(lines[i].substr(13), expected[i]);
    }
}

TEST_F(LogTest, LevelNamesArePaddedToFive)
{
    // Verbosity is raised to trace, yet only five lines appear: the start line and the four levels
    // from error to debug.
    EXPECT_EXIT(
        {
            ph::SetLogFileName(LogFile());
            ph::SetLogVerbosity(ph::kLogTrace);
            PH_LOG(ph::kLogError) << "e";
            PH_LOG(ph::kLogWarning) << "w";
            PH_LOG(ph::kLogInfo) << "i";
            PH_LOG(ph::kLogDebug) << "d";
            PH_LOG(ph::kLogTrace) << "t";
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::_);

    std::vector<std::string> layouts;
    for (const std::string& line : Lines(testfiles::ReadFile(LogFile())))
        layouts.push_back(line.size() > 13 ? line.substr(13) : line);
    // Trace lines stay below the logger's own threshold.
    EXPECT_EQ(layouts, (std::vector<std::string>{"INFO : [Log started]", "ERROR: e", "WARN : w",
                                                 "INFO : i", "DEBUG: d"}));
}

TEST_F(LogTest, FileNameIsTakenWhenTheFirstLineOpens)
{
    EXPECT_EXIT(
        {
            ph::SetLogFileName(folder_ + "first.log");
            PH_LOG(ph::kLogError) << "one";
            ph::SetLogFileName(folder_ + "second.log");
            PH_LOG(ph::kLogError) << "two";
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::_);
    // Three lines in first.log, namely the start line, "one" and "two": the second file name came
    // after the file had been opened and is never used.
    EXPECT_EQ(Lines(testfiles::ReadFile(folder_ + "first.log")).size(), 3u);
    EXPECT_FALSE(testfiles::FileExists(folder_ + "second.log"));
}

TEST_F(LogTest, UnwritableFileStillLogsElsewhere)
{
    // The log file cannot be created, yet the line still reaches stderr and the listener exactly
    // once.
    EXPECT_EXIT(
        {
            ph::SetLogFileName(folder_ + "missing-folder/Log.log");
            ph::SetLogListener(&Listen, nullptr);
            PH_LOG(ph::kLogError) << "still here";
            std::exit(listenedLines == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), HasSubstr("ERROR: still here"));
}

TEST_F(LogTest, LinesLeaveTheCurrentPoolAlone)
{
    // The first line sets the log up while the pool is current; Current() still being this pool
    // and holding only the one object shows that logging neither added to it nor left a pool of
    // its own.
    EXPECT_EXIT(
        {
            ph::SetLogFileName(LogFile());
            ph::AutoreleasePool pool;
            PH_LOG(ph::kLogError) << "set-up inside a pool";
            PH_LOG(ph::kLogError) << "another line";
            ph::RefCounter* object = new ph::RefCounter;
            object->Autorelease();
            const bool same = ph::AutoreleasePool::Current() == &pool && pool.GetCount() == 1;
            std::exit(same ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::_);
}

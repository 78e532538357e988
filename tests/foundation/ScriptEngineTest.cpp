/*
 * Tests the script engine singleton through its public calls: running text and files, calling
 * global Lua functions by name with and without typed arguments, reading and logging error values,
 * the Lua message handler, and closing the state. Most tests record lua_gettop before a call and
 * compare it afterwards, so every success and failure path must leave the shared stack exactly as
 * it found it. Log output is captured per case and compared line by line, which pins the exact
 * prefixes and summary lines the engine writes. All tests share one Lua state for the run, so
 * registrations and globals made by one test stay visible to later ones. File tests use a fixture
 * that points the file system's base path at a temporary folder and restores it afterwards.
 */
#include "foundation/ScriptEngine.h"
#include "foundation/ScriptEngineCalls.h"
#include "foundation/ScriptBinding.h"

#include "tests/foundation/ScriptTestUtil.h"
#include "tests/support/FifoFile.h"

#include "foundation/FileSystem.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using test::GlobalText;
using test::LogCapture;
using test::RunLua;
using test::State;

// Registered with luabind below so a Lua function can call Name on a passed pointer; the fixed
// "target" result is what the tests read back from the global.
struct CallTarget {
    std::string Name() const { return "target"; }
};

// Never registered: passing it to Lua cannot be converted.
struct UnregisteredTarget {};

void RegisterCallTarget()
{
    // A function-local static runs its initializer once per process, so several tests can call
    // RegisterCallTarget without registering the class twice in the shared state.
    static const bool registered = [] {
        luabind::module(State())[luabind::class_<CallTarget>("CallTarget").def("Name", &CallTarget::Name)];
        return true;
    }();
    (void)registered;
}

// Compares the first prefix.size() characters of text with prefix; a text shorter than the prefix
// yields a shorter substring and so no match, while an empty prefix always matches.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(ScriptEngine, OpensTheStandardLibraries)
{
    // Collects the name of each library that is not a table into libs, then checks that bit32,
    // coroutine and debug actually work rather than merely exist.
    ASSERT_TRUE(RunLua(
        "libs = ''\n"
        "for _, name in ipairs({'package', 'coroutine', 'table', 'io', 'os', 'string', 'bit32',"
        "                       'math', 'debug'}) do\n"
        "  if type(_G[name]) ~= 'table' then libs = libs .. name .. ' ' end\n"
        "end\n"
        "assert(bit32.band(0xF0, 0x3C) == 0x30)\n"
        "assert(coroutine.resume(coroutine.create(function() end)))\n"
        "assert(type(debug.traceback) == 'function')\n"));
    // libs is a string, so GlobalText returns it as is and an empty result means no library was
    // missing.
    EXPECT_EQ(GlobalText("libs"), "") << "missing libraries";
}

// Closing releases every Lua value now and leaves a fresh state with the
// libraries ready. In a fresh copy of the test program: the other tests here
// keep their registrations for the whole run.
TEST(ScriptEngine, CloseStateReleasesEverythingAndOpensAFreshState)
{
    // The threadsafe style re-runs the test program for the child, so CloseState happens in a
    // separate process and the parent's state keeps its registrations.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes only if the child exits with 0 and writes "released" to stderr, which the __gc
    // metamethod does when CloseState collects KEPT.
    EXPECT_EXIT(
        {
            RunLua("KEPT = setmetatable({}, {__gc = function() io.stderr:write('released\\n') end})");
            wf::ScriptEngine::Instance().CloseState();
            const bool fresh = State() != nullptr && GlobalText("KEPT") == "nil" &&
                               RunLua("FRESH = string.format('%d', 7)") && GlobalText("FRESH") == "7";
            std::exit(fresh ? 0 : 1);
        },
        testing::ExitedWithCode(0), "released");
}

TEST(ScriptEngine, DoStringRunsTextAndKeepsTheStack)
{
    LogCapture log;
    const int top = lua_gettop(State());
    // The chunk's three return values must be discarded; the top check below proves they were.
    EXPECT_TRUE(RunLua("doStringValue = 6 * 7 return 1, 2, 3"));
    EXPECT_EQ(GlobalText("doStringValue"), "42");
    EXPECT_EQ(lua_gettop(State()), top);
    EXPECT_TRUE(log.lines().empty());
}

// One table row: a label for failure output, the Lua text to run and the exact text expected after
// the log prefix.
struct DoStringFailure {
    const char* name;
    const char* text;
    std::string message; // the Lua message after "Lua do string error:\n"
};

TEST(ScriptEngine, DoStringFailuresAreLogged)
{
    // A table or nil error value leaves the message empty, while the number 42 comes out as "42";
    // level 0 in error(42, 0) adds no position.
    const std::vector<DoStringFailure> cases = {
        {"syntax error", "x = = 1", "[string \"x = = 1\"]:1: unexpected symbol near '='"},
        {"runtime error", "error('boom')", "[string \"error('boom')\"]:1: boom"},
        {"calling nil", "missingFunction()",
         "[string \"missingFunction()\"]:1: attempt to call global 'missingFunction' (a nil value)"},
        {"number error value", "error(42, 0)", "42"},
        {"table error value logs nothing after the prefix", "error({})", ""},
        {"nil error value", "error()", ""},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const int top = lua_gettop(State());
        EXPECT_FALSE(RunLua(c.text)) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.lines()[0], "Lua do string error:\n" + c.message) << c.name;
        // The top is unchanged after a failure, so the error value was popped.
        EXPECT_EQ(lua_gettop(State()), top) << c.name;
    }

    LogCapture log;
    // A null text still fails and still logs exactly one line; its wording is not checked.
    EXPECT_FALSE(wf::ScriptEngine::Instance().DoString(nullptr));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ScriptEngine, CallFunctionCallsByName)
{
    LogCapture log;
    // CountCall returns a value that CallFunction must discard, which the top check below
    // confirms.
    ASSERT_TRUE(RunLua("calls = 0 function CountCall() calls = calls + 1 return 'ignored' end"));
    const int top = lua_gettop(State());
    wf::ScriptEngine::Instance().CallFunction("CountCall");
    wf::ScriptEngine::Instance().CallFunction("CountCall");
    EXPECT_EQ(GlobalText("calls"), "2");
    EXPECT_EQ(lua_gettop(State()), top);
    EXPECT_TRUE(log.lines().empty());
}

TEST(ScriptEngine, TypedCallFunctionPassesArguments)
{
    RegisterCallTarget();
    ASSERT_TRUE(RunLua("function Receive1(t) received = t:Name() end\n"
                       "function Receive2(t, key) received = t:Name() .. ':' .. key end\n"
                       "function ReceiveText(a, b) received = a .. b end"));
    LogCapture log;
    CallTarget target;
    auto& engine = wf::ScriptEngine::Instance();

    // The pointer reaches Lua through the CallTarget registration; 27, the std::string and 1.5
    // arrive as plain Lua values, so the concatenation gives "a b1.5".
    engine.CallFunction("Receive1", &target);
    EXPECT_EQ(GlobalText("received"), "target");
    engine.CallFunction("Receive2", &target, 27);
    EXPECT_EQ(GlobalText("received"), "target:27");
    engine.CallFunction("ReceiveText", std::string("a b"), 1.5);
    EXPECT_EQ(GlobalText("received"), "a b1.5");
    EXPECT_TRUE(log.lines().empty());
}

// call is a plain function pointer, so the lambdas in the table cannot capture; that is why target
// is declared static below.
struct CallFailure {
    const char* name;
    void (*call)();
    std::vector<std::string> lines; // a line ending in "*" matches by prefix
};

TEST(ScriptEngine, CallFunctionFailuresAreLoggedAndSwallowed)
{
    RegisterCallTarget();
    ASSERT_TRUE(RunLua("function RaiseText() error('bad thing') end\n"
                       "function RaiseTable() error({}) end\n"
                       "function RaiseWithArgs(t, key) error('key ' .. key) end\n"
                       "notAFunction = 5"));
    static CallTarget target;
    // Each case expects the Lua error text first and then a summary line; the two-argument call
    // reports "cast runtime error", the unconvertible argument reports "cast failed error", and a
    // table error value leaves the first line empty.
    const std::vector<CallFailure> cases = {
        {"missing function", [] { wf::ScriptEngine::Instance().CallFunction("NoSuchFunction"); },
         {"attempt to call a nil value", "script call function NoSuchFunction runtime error"}},
        {"not a function", [] { wf::ScriptEngine::Instance().CallFunction("notAFunction"); },
         {"attempt to call a number value", "script call function notAFunction runtime error"}},
        {"Lua error", [] { wf::ScriptEngine::Instance().CallFunction("RaiseText"); },
         {"[string *", "script call function RaiseText runtime error"}},
        {"table error value", [] { wf::ScriptEngine::Instance().CallFunction("RaiseTable"); },
         {"", "script call function RaiseTable runtime error"}},
        {"one argument", [] { wf::ScriptEngine::Instance().CallFunction("RaiseText", &target); },
         {"[string *", "script call function RaiseText runtime error"}},
        {"two arguments say cast runtime error",
         [] { wf::ScriptEngine::Instance().CallFunction("RaiseWithArgs", &target, 5); },
         {"[string *", "script call function RaiseWithArgs cast runtime error"}},
        {"argument that cannot be converted",
         [] {
             // The object is never registered with luabind, so converting the pointer fails and
             // the summary line names a cast failure rather than a runtime error.
             UnregisteredTarget unregistered;
             wf::ScriptEngine::Instance().CallFunction("RaiseText", &unregistered);
         },
         {"Trying to use unregistered class", "script call function RaiseText cast failed error"}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const int top = lua_gettop(State());
        c.call();
        EXPECT_EQ(lua_gettop(State()), top) << c.name;
        ASSERT_EQ(log.lines().size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const std::string& expected = c.lines[i];
            // A trailing '*' turns the expected line into a prefix: it is stripped and matched
            // with StartsWith, and every other line must match exactly.
            if (!expected.empty() && expected.back() == '*')
                EXPECT_TRUE(StartsWith(log.lines()[i], expected.substr(0, expected.size() - 1)))
                    << c.name << ": " << log.lines()[i];
            else
                EXPECT_EQ(log.lines()[i], expected) << c.name;
        }
    }
}

TEST(ScriptEngine, FailingEveryFrameDoesNotGrowTheStack)
{
    // A handler that fails every frame once grew the stack by one error
    // value per call until Lua ran out of stack.
    ASSERT_TRUE(RunLua("function FailEveryFrame(dt) error('still broken') end"));
    LogCapture log;
    auto& engine = wf::ScriptEngine::Instance();
    const int top = lua_gettop(State());
    // Two hundred frames of three failing calls each make six hundred errors; leaking one value
    // per error would move the top by six hundred.
    for (int frame = 0; frame < 200; ++frame) {
        engine.CallFunction("FailEveryFrame");
        engine.CallFunction("FailEveryFrame", 0.016);
        engine.DoString("error('also broken')");
    }
    EXPECT_EQ(lua_gettop(State()), top);
    // Checks that the state can still reserve another 100 slots after all those failures.
    EXPECT_TRUE(lua_checkstack(State(), 100));
    // One more failure afterwards must still be reported with the usual summary line.
    engine.CallFunction("FailEveryFrame");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "script call function FailEveryFrame runtime error");
}

// GetErrorMessage leaves the value where it is, so each push below stacks on the last and
// lua_settop at the end removes them all.
TEST(ScriptEngine, GetErrorMessageReadsTheTopOfTheStack)
{
    auto& engine = wf::ScriptEngine::Instance();
    lua_State* L = State();
    const int top = lua_gettop(L);

    lua_pushstring(L, "plain text");
    EXPECT_EQ(engine.GetErrorMessage(), "plain text");
    // The length 9 keeps the embedded zero byte, so the message must be built from the Lua string
    // length and not cut at the first zero.
    lua_pushlstring(L, "with\0zero", 9);
    EXPECT_EQ(engine.GetErrorMessage(), std::string("with\0zero", 9));
    lua_pushnumber(L, 2.5);
    EXPECT_EQ(engine.GetErrorMessage(), "2.5");
    EXPECT_EQ(lua_type(L, -1), LUA_TSTRING) << "a number is converted in place";
    lua_newtable(L);
    // A table, a boolean and nil all give an empty message.
    EXPECT_EQ(engine.GetErrorMessage(), "");
    lua_pushboolean(L, 1);
    EXPECT_EQ(engine.GetErrorMessage(), "");
    lua_pushnil(L);
    EXPECT_EQ(engine.GetErrorMessage(), "");
    lua_settop(L, top);

    LogCapture log;
    lua_pushstring(L, "the message");
    // LogLastError writes the prefix, a newline and the message at the top as one line; LogError
    // writes its text unchanged.
    engine.LogLastError("some prefix:");
    engine.LogError("plain line");
    // Resets the stack whether or not LogLastError popped the message.
    lua_settop(L, top);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"some prefix:\nthe message", "plain line"}));
}

TEST(ScriptEngine, MessageHandlerLogsAndKeepsTheErrorValue)
{
    lua_State* L = State();
    const int top = lua_gettop(L);
    LogCapture log;
    // The handler sits at index top + 1 under the chunk, which is the message handler index passed
    // to lua_pcall.
    lua_pushcfunction(L, &wf::ScriptEngine::OnLuaError);
    ASSERT_EQ(luaL_loadstring(L, "error('from a chunk', 0)"), LUA_OK);
    EXPECT_NE(lua_pcall(L, 0, 0, top + 1), LUA_OK);
    // After the handler runs, the value left on top is still the original error string, and the
    // handler logged it exactly once.
    EXPECT_STREQ(lua_tostring(L, -1), "from a chunk");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"from a chunk"});
    lua_settop(L, top);
}

// Points the file system at a temporary folder for one test.
class ScriptFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The base path is saved first so TearDown can put it back for tests outside this fixture.
        savedBase_ = ph::FileSystem::Instance()->GetBasePath();
        ph::FileSystem::Instance()->SetBasePath(folder_.path());
    }
    void TearDown() override
    {
        // Closing the archive first keeps an archive opened by one test from serving files to the
        // next.
        ph::FileSystem::Instance()->CloseArchive();
        ph::FileSystem::Instance()->SetBasePath(savedBase_);
    }

    // Writes a zip archive with deflated entries into the folder.
    void MakeArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // APPEND_STATUS_CREATE creates a new archive; a failed ASSERT in this void helper returns
        // early and fails the test.
        zipFile zip = zipOpen((folder_ / name).c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zip, nullptr);
        for (const auto& entry : entries) {
            zip_fileinfo info = {};
            // The zeroed zip_fileinfo, no extra fields and no comment keep the entries plain; each
            // is deflated at the default level.
            ASSERT_EQ(zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                      ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())),
                      ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    }

    testfiles::TempFolder folder_;
    std::string savedBase_;
};

TEST_F(ScriptFiles, DoFileRunsAFileRelativeToTheBasePath)
{
    // The file returns two values, which DoFile must drop like DoString does.
    folder_.AddFile("data/scripts/main.lua", "fileValue = 'from file'\nreturn 1, 2");
    LogCapture log;
    const int top = lua_gettop(State());
    EXPECT_TRUE(wf::ScriptEngine::Instance().DoFile("data/scripts/main.lua"));
    EXPECT_EQ(GlobalText("fileValue"), "from file");
    // Names written for a case-insensitive file system still find the file.
    EXPECT_TRUE(wf::ScriptEngine::Instance().DoFile("Data/Scripts/MAIN.lua"));
    EXPECT_EQ(lua_gettop(State()), top);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ScriptFiles, DoFileFailuresAreLogged)
{
    folder_.AddFile("bad.lua", "x = = 2");
    folder_.AddFile("raises.lua", "\nerror('raised in a file')");
    // A folder and a FIFO named like scripts can exist as paths but cannot be read as a file, and
    // the cases below expect "cannot read" for both.
    folder_.AddFolder("folder.lua");
    testsupport::FifoFile fifo(folder_ / "fifo.lua");
    struct Failure {
        const char* path;
        std::string message;
    };
    // Messages start with folder_.path() joined straight to the file name, and only the prefix is
    // compared, so any text after it is allowed.
    const std::vector<Failure> cases = {
        {"missing.lua", "cannot open " + folder_.path() + "missing.lua"},
        {"bad.lua", folder_.path() + "bad.lua:1: unexpected symbol near '='"},
        {"raises.lua", folder_.path() + "raises.lua:2: raised in a file"},
        {"folder.lua", "cannot read " + folder_.path() + "folder.lua"},
        {"fifo.lua", "cannot read " + folder_.path() + "fifo.lua"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const int top = lua_gettop(State());
        EXPECT_FALSE(wf::ScriptEngine::Instance().DoFile(c.path)) << c.path;
        EXPECT_EQ(lua_gettop(State()), top);
        ASSERT_EQ(log.lines().size(), 1u) << c.path;
        const std::string expected = "Lua do file error:\n" + c.message;
        EXPECT_TRUE(StartsWith(log.lines()[0], expected)) << log.lines()[0];
    }
}

TEST_F(ScriptFiles, DoFileReadsFromAnOpenArchive)
{
    // A compiled chunk holds zero bytes: only the entry's real size runs it.
    lua_State* L = State();
    // Loads a small chunk and lua_dump writes its binary form into compiled; the writer returns 0
    // so dumping goes on.
    ASSERT_EQ(luaL_loadstring(L, "archiveCompiled = 'compiled'"), LUA_OK);
    std::string compiled;
    lua_dump(L,
             [](lua_State*, const void* data, size_t size, void* out) {
                 static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
                 return 0;
             },
             &compiled);
    // Pops the loaded function, leaving the stack as before.
    lua_pop(L, 1);
    // Ensures the dump really holds a zero byte, so a reader that stopped at the first zero would
    // fail this test.
    ASSERT_NE(compiled.find('\0'), std::string::npos);

    MakeArchive("pack.zip", {{"data/scripts/main.lua", "archiveValue = 'from archive'"},
                             {"data/scripts/compiled.lua", compiled},
                             {"data/scripts/broken.lua", "error('broken in archive', 0)"}});
    // The same path on disk must not be the one that runs.
    folder_.AddFile("data/scripts/main.lua", "archiveValue = 'from disk'");
    ASSERT_TRUE(ph::FileSystem::Instance()->OpenArchive("pack.zip", "", false));

    LogCapture log;
    auto& engine = wf::ScriptEngine::Instance();
    // The archive entry wins over the disk file of the same name, so archiveValue reads "from
    // archive".
    EXPECT_TRUE(engine.DoFile("data/scripts/main.lua"));
    EXPECT_EQ(GlobalText("archiveValue"), "from archive");
    EXPECT_TRUE(engine.DoFile("data/scripts/compiled.lua"));
    EXPECT_EQ(GlobalText("archiveCompiled"), "compiled");
    EXPECT_TRUE(log.lines().empty());

    // A missing entry fails without a line; a failing entry is reported as
    // text run as a string.
    EXPECT_FALSE(engine.DoFile("data/scripts/missing.lua"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(engine.DoFile("data/scripts/broken.lua"));
    // The failing archive entry is logged once, with the "Lua do string error:" prefix and the
    // bare message, since level 0 adds no position.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Lua do string error:\nbroken in archive"});
}

} // namespace

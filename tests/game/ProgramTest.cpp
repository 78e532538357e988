// The real programs, started headless with data folders of the tests' own.

#include "tests/game/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using programtest::ExitAfterFramesLua;
using programtest::kJournalLua;
using programtest::ProgramFolder;
using programtest::ProgramResult;
using Lines = std::vector<std::string>;

// A main.lua that notes the option globals as its top level sees them, and
// the start and the exit of the application; the run ends after a few frames.
const std::string kRecordingMain = std::string(kJournalLua) + R"(
note("globals killmusic=" .. tostring(_KILL_MUSIC) .. " logo=" .. tostring(_START_WITH_LOGO)
     .. " level=" .. tostring(_START_WITH_LEVEL) .. " fullscreen=" .. tostring(_FULLSCREEN)
     .. " saver=" .. tostring(_SCREENSAVER))
function StartApplication(app)
    note("StartApplication saver=" .. tostring(_SCREENSAVER) .. " debug=" .. tostring(DEBUG_MODE))
    )" + ExitAfterFramesLua(3) + R"(
end
function ApplicationWillExit(app)
    note("ApplicationWillExit debug=" .. tostring(DEBUG_MODE))
end
)";

// Chunks given with -e start with the journal function.
std::string Chunk(const std::string& lua)
{
    // Prefixes kJournalLua so the chunk can call note(); a chunk given with -e runs before
    // preinit.lua and main.lua, as the test below shows, so theirs is not yet defined.
    return std::string(kJournalLua) + lua;
}

// A killed or crashed run leaves exitCode at its default of -1, since the runner sets it only for
// a normal exit, so this check also fails on a signal.
void ExpectCleanExit(const ProgramResult& result)
{
    EXPECT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// One command line and the globals line main.lua is expected to note for it.
struct OptionCase {
    Lines arguments;
    std::string globals;
};

TEST(ProgramTest, OptionsBecomeGlobalsAndTheLongFormWins)
{
    // With no options only the logo global is set, to true.
    const std::string none = "globals killmusic=nil logo=true level=nil fullscreen=nil saver=nil";
    // "-k" sets nothing, "--fullscreen" alone gives false, "--loadlevel" wins over a later "-l",
    // "-l" takes its value attached or as the next word, and after "--" the next word is no
    // option.
    const OptionCase cases[] = {
        {{}, none},
        {{"--killmusic"}, "globals killmusic=true logo=true level=nil fullscreen=nil saver=nil"},
        {{"-k"}, none},
        {{"--fullscreen"}, "globals killmusic=nil logo=true level=nil fullscreen=false saver=nil"},
        {{"--fullscreen=1"}, "globals killmusic=nil logo=true level=nil fullscreen=true saver=nil"},
        {{"--fullscreen=0"},
         "globals killmusic=nil logo=true level=nil fullscreen=false saver=nil"},
        {{"--loadlevel=moor", "-l", "study"},
         "globals killmusic=nil logo=true level=moor fullscreen=nil saver=nil"},
        {{"-l", "study"}, "globals killmusic=nil logo=true level=study fullscreen=nil saver=nil"},
        {{"-lstudy"}, "globals killmusic=nil logo=true level=study fullscreen=nil saver=nil"},
        // The game starts with its logo whatever the command line says.
        {{"--nologo", "-n"}, none},
        {{"--", "--killmusic"}, none},
    };
    // A fresh folder per case keeps the journal, log and player data folder of one run out of the
    // next.
    for (const OptionCase& option : cases) {
        ProgramFolder folder(VELLMOOR_PROGRAM);
        folder.AddScript("main.lua", kRecordingMain);
        const ProgramResult result = folder.Run(option.arguments);
        std::string arguments;
        for (const std::string& argument : option.arguments)
            arguments += argument + " ";
        SCOPED_TRACE("arguments: " + arguments);
        ExpectCleanExit(result);
        // Every case expects the same start and exit lines; only the globals line depends on the
        // options.
        EXPECT_EQ(folder.Journal(), (Lines{option.globals, "StartApplication saver=nil debug=nil",
                                           "ApplicationWillExit debug=false"}));
    }
}

TEST(ProgramTest, TheExecuteChunkRunsBeforeTheStartUpWithTheGlobalsSet)
{
    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("preinit.lua",
                     Chunk("note('preinit') GetApplication():SetPreinitFullScreen(false)"));
    folder.AddScript("main.lua", kRecordingMain);
    // The chunk also makes an object for the scripts: it finds a pool.
    const std::string chunk = Chunk(
        "note('execute app=' .. tostring(GetApplication() ~= nil) .. ' logo=' .. "
        "tostring(_START_WITH_LOGO) .. ' level=' .. tostring(_START_WITH_LEVEL)) "
        "CreateTimer(1, function() end)");
    // The chunk sees "-n" and "-l moor" as logo false and level moor; by main.lua's top level logo
    // is true again while the level stays.
    const ProgramResult result = folder.Run({"-n", "-l", "moor", "-e", chunk});
    ExpectCleanExit(result);
    // The chunk runs first, then preinit.lua, then main.lua's top level, StartApplication and the
    // exit.
    EXPECT_EQ(folder.Journal(),
              (Lines{"execute app=true logo=false level=moor", "preinit",
                     "globals killmusic=nil logo=true level=moor fullscreen=nil saver=nil",
                     "StartApplication saver=nil debug=nil", "ApplicationWillExit debug=false"}));
    // Creating the timer in the chunk must not print a "while none exists" message.
    EXPECT_EQ(result.output.find("while none exists"), std::string::npos) << result.output;

    // Of two chunks, the long option's runs.
    ProgramFolder second(VELLMOOR_PROGRAM);
    second.AddScript("main.lua", kRecordingMain);
    // Given both -e and --execute, only the long option's chunk is expected to note first.
    ExpectCleanExit(
        second.Run({"-e", Chunk("note('short')"), "--execute=" + Chunk("note('long')")}));
    EXPECT_EQ(second.Journal().front(), "long");
}

TEST(ProgramTest, AFailingExecuteChunkIsLoggedAndTheStartGoesOn)
{
    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("main.lua", kRecordingMain);
    // This chunk has no kJournalLua prefix; it only has to fail.
    const ProgramResult result = folder.Run({"-e", "error('chunk broken on purpose')"});
    ExpectCleanExit(result);
    // The error goes to the program's output with both the prefix and the script's own message.
    EXPECT_NE(result.output.find("Lua do string error:"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("chunk broken on purpose"), std::string::npos);
    // Three lines are kRecordingMain's full run: globals, StartApplication and the exit.
    EXPECT_EQ(folder.Journal().size(), 3u) << "the start went on";
    // Written before the start-up named the player's log: the working folder.
    EXPECT_TRUE(testfiles::FileExists(folder.Path("work/Log.log")));
}

TEST(ProgramTest, AFailingMainScriptIsLoggedAndStartApplicationIsNotCalled)
{
    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("main.lua", std::string(kJournalLua) + R"(
function StartApplication(app) note("StartApplication") end
function ApplicationWillExit(app) note("ApplicationWillExit") end
note("main")
error("main.lua broken on purpose")
)");
    // StartApplication is never reached to add the exit timer, so the -e chunk adds it; otherwise
    // the run would only end at the runner's timeout.
    const ProgramResult result = folder.Run({"-e", ExitAfterFramesLua(3)});
    ExpectCleanExit(result);
    // Only "main": the error stops main.lua at its top level, so neither StartApplication nor
    // ApplicationWillExit runs.
    EXPECT_EQ(folder.Journal(), (Lines{"main"}));
    const std::string log = folder.Log();
    // This error goes to Log.log in the player folder, while the failing -e chunk's error was
    // found on the output.
    EXPECT_NE(log.find("Lua do file error:"), std::string::npos) << log;
    EXPECT_NE(log.find("main.lua broken on purpose"), std::string::npos) << log;
}

TEST(ProgramTest, ScreensAnswerPushPopAndClearInOrderAndLeaveBeforeTheApplicationExits)
{
    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("main.lua", std::string(kJournalLua) + R"(
class 'Probe' (Screen)
function Probe:__init(name) Screen.__init(self, name) end
function Probe:Load() note("Load:" .. self:GetName()) return true end
function Probe:onEnter() note("onEnter:" .. self:GetName()) return true end
function Probe:onLeave() note("onLeave:" .. self:GetName()) return true end
function Probe:Unload() note("Unload:" .. self:GetName()) Screen.Unload(self) end

local exits = 0
function StartApplication(app)
    local stack = app:getMainScreenStack()
    local a = Probe("a") stack:Push(a) a:Enter()
    local b = Probe("b") stack:Push(b) b:Enter()
    note("top " .. stack:Top():GetName())
    stack:Pop()
    note("top " .. stack:Top():GetName())
    stack:Push(b)
    local c = Probe("c") stack:Push(c) c:Enter()
    stack:Clear()
    note("cleared")
    local d = Probe("d") stack:Push(d) d:Enter()
    local e = Probe("e") stack:Push(e) e:Enter()
    e:FadeOut()
    note("top " .. stack:Top():GetName())
    )" + ExitAfterFramesLua(40) + R"(
end
function ApplicationWillExit(app)
    exits = exits + 1
    note("ApplicationWillExit " .. exits .. " stack=" .. tostring(app:getMainScreenStack()))
end
)");
    const ProgramResult result = folder.Run({});
    ExpectCleanExit(result);
    // Pop and the second Push of b note nothing, Clear leaves c, b and a from the top down,
    // FadeOut unloads e before the next note, d is left at exit, and the stack is already nil in
    // the single ApplicationWillExit call.
    EXPECT_EQ(folder.Journal(),
              (Lines{"Load:a", "onEnter:a", "Load:b", "onEnter:b", "top b", "top a", "Load:c",
                     "onEnter:c", "onLeave:c", "onLeave:b", "onLeave:a", "cleared", "Load:d",
                     "onEnter:d", "Load:e", "onEnter:e", "Unload:e", "top d", "onLeave:d",
                     "ApplicationWillExit 1 stack=nil"}));
}

TEST(ProgramTest, ScriptErrorsInScreenCallbacksNeverEndTheProgram)
{
    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("main.lua", std::string(kJournalLua) + R"(
class 'Broken' (Screen)
function Broken:__init() Screen.__init(self, "broken") end
function Broken:onUpdate(dt) error("onUpdate broken on purpose") end
function Broken:onLeave() error("onLeave broken on purpose") end
function StartApplication(app)
    local screen = Broken()
    app:getMainScreenStack():Push(screen)
    screen:Enter()
    )" + ExitAfterFramesLua(5) + R"(
end
function ApplicationWillExit(app) note("ApplicationWillExit") end
)");
    const ProgramResult result = folder.Run({});
    ExpectCleanExit(result);
    // The errors in onUpdate during the frames and in onLeave at exit are only logged; the run
    // still reaches ApplicationWillExit and exits with 0.
    EXPECT_EQ(folder.Journal(), (Lines{"ApplicationWillExit"}));
    const std::string log = folder.Log();
    EXPECT_NE(log.find("onUpdate broken on purpose"), std::string::npos) << log;
    // The log line names the method and the screen's name, "broken".
    EXPECT_NE(log.find("script call method onUpdate of broken runtime error"), std::string::npos);
    EXPECT_NE(log.find("onLeave broken on purpose"), std::string::npos);
}

TEST(ProgramTest, ScreensTheScriptsStillOwnAtExitGoWithTheirState)
{
    // One never pushed, one whose Load refused the push: both still belong
    // to their Lua values when the application closes the state.
    ProgramFolder folder(VELLMOOR_PROGRAM);
    // KEPT holds a screen never pushed and one whose Load returned false; the global keeps both
    // alive until the Lua state closes.
    folder.AddScript("main.lua", std::string(kJournalLua) + R"(
class 'Refusing' (Screen)
function Refusing:__init() Screen.__init(self, "refused") end
function Refusing:Load() return false end
KEPT = { Screen("kept") }
function StartApplication(app)
    KEPT[2] = Refusing()
    app:getMainScreenStack():Push(KEPT[2])
    )" + ExitAfterFramesLua(3) + R"(
end
function ApplicationWillExit(app) note("ApplicationWillExit") end
)");
    // Each screen is freed once, as the state closes (a second free ends
    // the program with an error instead).
    const ProgramResult result = folder.Run({});
    // A clean exit with code 0 shows that neither screen was freed twice.
    ExpectCleanExit(result);
    EXPECT_EQ(folder.Journal(), (Lines{"ApplicationWillExit"}));
}

TEST(ProgramTest, AFailedStartSaysWhyOnStandardErrorAndExitsWithZero)
{
    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("main.lua", kRecordingMain);
    // No OpenGL at all: the device cannot be made.
    const ProgramResult result = folder.Run({}, {{"SDL_VIDEODRIVER", "dummy"}});
    // A failed start still exits with 0; the reason goes to standard error, which the output
    // holds.
    ExpectCleanExit(result);
    EXPECT_NE(result.output.find("system initialization failed. Can't create window: "),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(folder.Journal().empty()) << "the scripts never started";
}

// The screensaver build.

TEST(ScreensaverProgramTest, SettingsAndPreviewRequestsEndItAtOnce)
{
    // Lower-case /c and /p end the screensaver program with or without a value, and so do words
    // where they only appear inside another option's value.
    const Lines requests[] = {{"/c"}, {"/c:1234"}, {"/p", "4321"}, {"-e", "x = '/p'"},
                              {"--loadlevel=a/c"}};
    for (const Lines& arguments : requests) {
        ProgramFolder folder(VELLMOOR_SAVER_PROGRAM);
        folder.AddScript("main.lua", kRecordingMain);
        const ProgramResult result = folder.Run(arguments);
        SCOPED_TRACE(arguments.front());
        ExpectCleanExit(result);
        // No script runs, and no player data folder appears under home/Tarnwick.
        EXPECT_TRUE(folder.Journal().empty());
        EXPECT_FALSE(std::filesystem::exists(folder.Path("home/Tarnwick")))
            << "no data folder is made";
    }
}

TEST(ScreensaverProgramTest, ItIsInstalledBesideTheGameUnderTheNameTheGameRegisters)
{
    const std::string game = VELLMOOR_PROGRAM;
    // The directory of the game's path, kept with its trailing slash, followed by vellmoor.scr.
    const std::string installed = game.substr(0, game.rfind('/') + 1) + "vellmoor.scr";
    ASSERT_TRUE(testfiles::FileExists(installed));
    EXPECT_TRUE(testfiles::ReadFile(installed) == testfiles::ReadFile(VELLMOOR_SAVER_PROGRAM))
        << installed << " is not the screensaver program";

    // The game records the program of that name beside itself.
    ProgramFolder folder(VELLMOOR_PROGRAM);
    // A file named vellmoor.scr beside the test's copy of the game; only its path is recorded, so
    // its text does not matter.
    folder.AddFile("program/vellmoor.scr", "stands for the screensaver program");
    folder.AddScript("main.lua", std::string(kJournalLua) +
                                     "function StartApplication(app) app:setAsScreensaver(true) " +
                                     ExitAfterFramesLua(1) + " end");
    ExpectCleanExit(folder.Run({}));
    const std::string settings =
        testfiles::ReadFile(folder.PlayerFolder() + "desktop-settings.cfg");
    // setAsScreensaver(true) writes a SCRNSAVE.EXE line with that path into desktop-settings.cfg
    // in the player folder.
    EXPECT_NE(settings.find("SCRNSAVE.EXE=" + folder.Path("program/vellmoor.scr") + "\n"),
              std::string::npos)
        << settings;
}

TEST(ScreensaverProgramTest, StartsLikeTheGameKeepingTheLogoOptionAndTellingTheScripts)
{
    ProgramFolder folder(VELLMOOR_SAVER_PROGRAM);
    folder.AddScript("main.lua", kRecordingMain);
    folder.AddFile("work/app.ini", "[game]\n");
    folder.AddFile("work/app_scr.ini", "[screensaver]\n");
    // Upper-case /C and /P do not end the run as their lower-case forms do, and "-n" is kept, so
    // the logo global is false.
    const ProgramResult result = folder.Run({"/C", "/P", "/s", "-n"});
    ExpectCleanExit(result);
    // _SCREENSAVER is nil at main.lua's top level and true by the time StartApplication runs.
    EXPECT_EQ(folder.Journal(),
              (Lines{"globals killmusic=nil logo=false level=nil fullscreen=nil saver=nil",
                     "StartApplication saver=true debug=nil", "ApplicationWillExit debug=false"}));
    // The screensaver copies app_scr.ini from the working folder into the player folder and leaves
    // app.ini; the game does the reverse below.
    EXPECT_EQ(testfiles::ReadFile(folder.PlayerFolder() + "app_scr.ini"), "[screensaver]\n");
    EXPECT_FALSE(testfiles::FileExists(folder.PlayerFolder() + "app.ini"));

    // Without -n the logo global stays unset; the game's own copies app.ini.
    ProgramFolder game(VELLMOOR_PROGRAM);
    game.AddScript("main.lua", kRecordingMain);
    game.AddFile("work/app.ini", "[game]\n");
    game.AddFile("work/app_scr.ini", "[screensaver]\n");
    ExpectCleanExit(game.Run({}));
    EXPECT_EQ(testfiles::ReadFile(game.PlayerFolder() + "app.ini"), "[game]\n");
    EXPECT_FALSE(testfiles::FileExists(game.PlayerFolder() + "app_scr.ini"));
}

TEST(ScreensaverProgramTest, WithoutASoundCardItStartsSilentlyWithoutAWarning)
{
    // No backend by that name: the sound library finds no output at all.
    const std::map<std::string, std::string> noSound = {{"ALSOFT_DRIVERS", "no-such-backend"}};
    ProgramFolder saver(VELLMOOR_SAVER_PROGRAM);
    saver.AddScript("main.lua", kRecordingMain);
    const ProgramResult result = saver.Run({}, noSound);
    ExpectCleanExit(result);
    // The screensaver reports the failed audio device but not the sound card warning, and still
    // runs through all three journal lines.
    EXPECT_NE(result.output.find("Audio device initialization failed."), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("Sound card not detected"), std::string::npos) << result.output;
    EXPECT_EQ(saver.Journal().size(), 3u);

    // The game shows the warning (headless: on standard error) and goes on.
    ProgramFolder game(VELLMOOR_PROGRAM);
    game.AddScript("main.lua", kRecordingMain);
    const ProgramResult gameResult = game.Run({}, noSound);
    ExpectCleanExit(gameResult);
    EXPECT_NE(gameResult.output.find("Sound card not detected"), std::string::npos)
        << gameResult.output;
    EXPECT_EQ(game.Journal().size(), 3u);
}

TEST(ScreensaverProgramTest, AFailingMainScriptLeavesScreensaverUnset)
{
    ProgramFolder folder(VELLMOOR_SAVER_PROGRAM);
    // main.lua fails right after defining StartApplication; the timer from the -e chunk notes
    // _SCREENSAVER after 0.05 s and ends the run, so the global is seen unset.
    folder.AddScript("main.lua", "function StartApplication(app) end error('broken on purpose')");
    const ProgramResult result = folder.Run(
        {"-e", Chunk("GetApplication():Add(CreateTimer(0.05, function() note('saver=' .. "
                     "tostring(_SCREENSAVER)) GetApplication():PerformExit() end))")});
    ExpectCleanExit(result);
    EXPECT_EQ(folder.Journal(), (Lines{"saver=nil"}));
}

} // namespace

// The application's start-up: the order of its steps, the audio failure, the
// forced full screen, full-screen switching with the screen scale, and exit.
#include "RunningApplicationSupport.h"

#include "foundation/FileSystem.h"
#include "framework/media/AudioManagerImpl.h"
#include "render/RenderContext.h"
#include "render/TextureCache.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

namespace apptest {
namespace {

using testing::HasSubstr;
using testing::Not;

// Fixture for the start-up, full-screen and exit tests; the child-process tests below run their
// body in a fresh copy of this program.
class ApplicationStartTest : public RunningApplicationTest {
protected:
    // The "threadsafe" death-test style starts the test program again for each EXPECT_EXIT child
    // instead of only forking, so the child's log and sound library are set up from nothing.
    ApplicationStartTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// What a child process found, written to standard error; the parent matches
// it. The child is this test program started afresh, so the log and the
// sound library set themselves up there for the first time.
void Check(bool condition, const char* what, int& failures)
{
    // The message goes to standard error so the parent's EXPECT_EXIT can see it; each failed check
    // raises the count that the child later uses as its exit code, so any failure makes the exit
    // code non-zero.
    if (!condition) {
        std::fprintf(stderr, "CHECK FAILED: %s\n", what);
        ++failures;
    }
}

// The settings file must already be copied into the data folder when preinit runs; the script
// reads that copy into INI_AT_PREINIT, or stores 'missing' if it cannot open it.
TEST_F(ApplicationStartTest, StartsInOrderWithTheSettingsCopyInPlaceBeforePreinitRuns)
{
    folder.AddFile("work/app.ini", "[SYSTEM]\nLanguage=EN\n");
    // A log left by an earlier run, which the start-up is expected to empty before writing "[Log
    // started]".
    folder.AddFile("data/Log.log", "a log of an earlier run\n");
    // The script sees what the copy holds, and the log's file name.
    const std::string preinit =
        "local copy = io.open('" + DataFolder() + "app.ini', 'rb')\n"
        "INI_AT_PREINIT = copy and copy:read('*a') or 'missing'\n"
        "if copy then copy:close() end\n"
        "GetApplication():SetPreinitFullScreen(false)\n";

    // The child exits with its failure count, and the parent accepts only exit code 0 with "child
    // done" on standard error; the folder is removed in the child because std::exit skips the
    // fixture's teardown.
    EXPECT_EXIT(
        {
            Start(preinit);
            int failures = 0;
            lua_State* L = wf::ScriptEngine::Instance().GetState();
            lua_getglobal(L, "INI_AT_PREINIT");
            const std::string seen = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
            lua_pop(L, 1);
            Check(seen == "[SYSTEM]\nLanguage=EN\n", "the copy was there for preinit", failures);
            Check(ph::GetLogFileName() == DataFolder() + "Log.log", "the log is in the data folder",
                  failures);
            const std::string log = testfiles::ReadFile(DataFolder() + "Log.log");
            Check(log.find("[Log started]") != std::string::npos, "the log started", failures);
            Check(log.find("earlier run") == std::string::npos, "the log was emptied", failures);
            Check(ph::FileSystem::Instance()->GetBasePath() == ProgramFolder(),
                  "the file system reads from the program folder", failures);
            Check(!application->IsFullScreen(), "preinit chose windowed mode", failures);
            Check(pr::RenderContext::Instance() != nullptr, "render context", failures);
            Check(pr::TextureCache::Instance() != nullptr, "texture cache", failures);
            Check(application->GetKeyResponder() == static_cast<wf::Responder*>(application.get()),
                  "the application takes the keys", failures);
            application.reset();
            Check(pr::RenderContext::Instance() == nullptr, "render context freed", failures);
            Check(pr::TextureCache::Instance() == nullptr, "texture cache freed", failures);
            // The texts store may keep the engine core; its window is gone.
            Check(!Engine_Impl::Instance() ||
                      !Engine_Impl::Instance()->System_GetStateHwnd(ENGINE_HWND),
                  "window closed", failures);
            std::fprintf(stderr, "child done\n");
            folder.RemoveAll();
            std::exit(failures);
        },
        testing::ExitedWithCode(0), "child done");
}

// The work copy's "new" must not overwrite a data-folder copy that already exists.
TEST_F(ApplicationStartTest, AnExistingSettingsCopyIsNeverReplaced)
{
    RunIsolated([&] {
        // Both files exist before Start, so the copy step sees a target that is already in place.
        folder.AddFile("work/app.ini", "new");
        folder.AddFile("data/app.ini", "kept by the player");
        Start();
        EXPECT_EQ(testfiles::ReadFile(DataFolder() + "app.ini"), "kept by the player");
    });
}

TEST_F(ApplicationStartTest, WithoutAPlayerDataFolderTheProgramFolderServes)
{
    RunIsolated([&] {
        // The application is built by hand here with an empty argument instead of through Create,
        // so the bindings, platform and program path are set up directly before Init.
        SetPreinit("");
        ASSERT_TRUE(RegisterApplicationTestBindings(wf::ScriptEngine::Instance().GetState()));
        application = std::make_unique<GameApplication>("");
        engine = Engine_Impl::Instance();
        engine->System_SetPlatform(&clock, &events);
        engine->System_SetStateString(ENGINE_APPPATH, ProgramFolder().c_str());
        // Added after construction but before Init; the test expects this text at app.ini in the
        // program folder once Init has run.
        folder.AddFile("work/app.ini", "settings");
        ASSERT_TRUE(application->Init());
        EXPECT_EQ(application->GetUserDataFolder(), ProgramFolder());
        EXPECT_EQ(testfiles::ReadFile(ProgramFolder() + "app.ini"), "settings");
    });
}

// Audio failure must not stop the start: the warning reaches standard error, and the log holds
// both lines, the warning marked as not shown.
TEST_F(ApplicationStartTest, WithoutASoundCardTheWarningIsReportedAndTheGameGoesOn)
{
    // No backend by that name: the sound library finds no output at all.
    environment.Set("ALSOFT_DRIVERS", "no-such-backend");
    // The regex needs, in order, the failure line, the full warning, and "both in the log", which
    // the child prints only when the log holds both texts.
    EXPECT_EXIT(
        {
            Start();
            RunFrames(2);
            application.reset();
            const std::string log = testfiles::ReadFile(DataFolder() + "Log.log");
            if (log.find("Audio device initialization failed.") != std::string::npos &&
                log.find("message not shown: Warning!: Sound card not detected.") !=
                    std::string::npos)
                std::fprintf(stderr, "both in the log\n");
            std::fprintf(stderr, "game went on\n");
            folder.RemoveAll();
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "Audio device initialization failed\\.(.|\n)*Warning!: Sound card not detected\\. The "
        "game will continue without audio\\.(.|\n)*both in the log\ngame went on");
}

// The audio manager is open after start and is closed when the application is destroyed.
TEST_F(ApplicationStartTest, WithASoundCardTheAudioIsOpenAndClosedAtExit)
{
    RunIsolated([&] {
        Start();
        auto* audio = static_cast<wf::AudioManagerImpl*>(wf::AudioManager::Instance());
        EXPECT_TRUE(audio->IsOpen());
        application.reset();
        EXPECT_FALSE(audio->IsOpen());
    });
}

TEST_F(ApplicationStartTest, AFailedStartSaysWhyOnStandardError)
{
    // A window system that cannot start gives no window.
    environment.Set("SDL_VIDEODRIVER", "no-such-driver");
    // Exit code 0 means Init failed as intended; standard error must name the reason after "Can't
    // create window: ".
    EXPECT_EXIT(
        {
            SetPreinit("");
            Create();
            const bool started = application->Init();
            application.reset();
            folder.RemoveAll();
            std::exit(started ? 1 : 0);
        },
        testing::ExitedWithCode(0), "system initialization failed\\. Can't create window: .+");
}

// --- Full screen -------------------------------------------------------------

struct DesktopCase {
    // Desktop size as "WIDTHxHEIGHT", handed to the fixture through desktopSize.
    const char* desktop;
    // Whether windowed mode is expected to be allowed on that desktop.
    bool windowedAllowed;
};

class WindowFitTest : public RunningApplicationTest,
                      public testing::WithParamInterface<DesktopCase> {
protected:
    // The parameter's desktop size is stored before the base SetUp runs.
    void SetUp() override
    {
        desktopSize = GetParam().desktop;
        RunningApplicationTest::SetUp();
    }
};

// The 1024 x 768 design with the frame (3-pixel borders, 24-pixel caption)
// must fit inside the desktop; equal does not count as fitting.
TEST_P(WindowFitTest, WindowedModeNeedsRoomForTheFramedWindow)
{
    // Standard error is captured around Start alone, so only start-up messages are checked for the
    // resolution warning.
    RunIsolated([&] {
        testing::internal::CaptureStderr();
        Start();
        const std::string output = testing::internal::GetCapturedStderr();
        const bool allowed = GetParam().windowedAllowed;
        // A refused window means the start forces full screen and prints the warning; an allowed
        // one starts windowed without it.
        EXPECT_EQ(application->IsWindowedAllowed(), allowed);
        EXPECT_EQ(application->IsFullScreen(), !allowed);
        EXPECT_EQ(output.find("Your screen resolution is not supported") != std::string::npos,
                  !allowed)
            << output;
    });
}

// Width 1024 + 2 × 3 = 1030: a desktop 1030 wide is refused and 1031 is allowed. The height cases
// put the limit between 822 (refused) and 823 (allowed), and 1024x768 is refused on both counts.
INSTANTIATE_TEST_SUITE_P(Desktops, WindowFitTest,
                         testing::Values(DesktopCase{"1920x1080", true},
                                         DesktopCase{"1031x823", true},
                                         DesktopCase{"1030x1080", false},
                                         DesktopCase{"1920x822", false},
                                         DesktopCase{"1024x768", false}),
                         [](const testing::TestParamInfo<DesktopCase>& info) {
                             // Names each case after its desktop, for example "Desktop1920x1080".
                             return std::string("Desktop") + info.param.desktop;
                         });

class SmallDesktopTest : public RunningApplicationTest {
protected:
    // A desktop too small for the framed window, so a windowed start is forced into full screen.
    SmallDesktopTest() { desktopSize = "1024x768"; }
};

TEST_F(SmallDesktopTest, ForcedFullScreenRefusesWindowedModeFromScriptsAndAltEnter)
{
    RunIsolated([&] {
        testing::internal::CaptureStderr();
        Start();
        const std::string startOutput = testing::internal::GetCapturedStderr();
        EXPECT_THAT(startOutput, HasSubstr("Warning!: Your screen resolution is not supported"));
        // The forced full screen counts as a switch, so scaling is already on.
        ASSERT_TRUE(application->IsFullScreen());
        EXPECT_TRUE(application->IsScaling());

        // The request is refused: the mode stays full screen, and exactly one message is shown.
        application->SetFullScreen(false);
        EXPECT_TRUE(application->IsFullScreen());
        ASSERT_EQ(application->shownMessages.size(), 1u);
        EXPECT_THAT(application->shownMessages[0],
                    HasSubstr("Warning! | The game cannot be switched to windowed mode"));

        // Alt+Enter asks the application first.
        platform::WindowMessage altEnter = Message(platform::MessageType::SystemKeyDown);
        altEnter.key = ENGINE_KEY_ENTER;
        altEnter.modifiers = platform::kModAlt;
        // Alt+Enter takes the same refusal path as the script call, which adds a second shown
        // message.
        events.Push(altEnter);
        RunFrames(1);
        EXPECT_TRUE(application->IsFullScreen());
        EXPECT_EQ(application->shownMessages.size(), 2u);
    });
}

TEST_F(SmallDesktopTest, StartingInFullScreenShowsNoWarning)
{
    RunIsolated([&] {
        testing::internal::CaptureStderr();
        // An empty preinit does not ask for windowed mode, so nothing has to be forced and no
        // warning is printed.
        Start("");
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(application->IsFullScreen());
        EXPECT_FALSE(application->IsWindowedAllowed());
        EXPECT_THAT(output, Not(HasSubstr("Your screen resolution")));
        // No switch happened: drawing is not scaled yet.
        EXPECT_FALSE(application->IsScaling());
    });
}

using FullScreenTest = RunningApplicationTest;

// Worked numbers: a 1024 x 768 back buffer over a 1000 x 750 design gives a scale of 1.024 on both
// axes, so the mouse at (512, 384) maps to (500, 375) in design units.
TEST_F(FullScreenTest, SwitchingSetsTheScreenScaleAndMousePositionsAreDividedByIt)
{
    RunIsolated([&] {
        // Not a display mode: the back buffer takes the nearest one, 1024 x 768.
        SetPreinit("GetApplication():SetPreinitFullScreen(false)");
        Create();
        // The design size is set between Create and Init so that Init picks the back buffer for
        // it.
        application->SetDesignSize(1000, 750);
        ASSERT_TRUE(application->Init());
        ASSERT_EQ(application->GetCurrentScreenWidth(), 1024);
        EXPECT_FALSE(application->IsScaling());
        EXPECT_FLOAT_EQ(application->GetScale().x, 1.0f);

        application->SetFullScreen(true);
        EXPECT_TRUE(application->IsFullScreen());
        EXPECT_TRUE(application->IsScaling());
        const float scale = 1024.0f / 1000.0f;
        EXPECT_FLOAT_EQ(application->GetScale().x, scale);
        EXPECT_FLOAT_EQ(application->GetScale().y, 768.0f / 750.0f);
        EXPECT_FLOAT_EQ(pr::RenderContext::Instance()->GetScale().x, scale);

        // The box records each mouse position it is given; the last one must already be divided by
        // the scale.
        BoxElement* box = AddBox("box", 400, 300, 200, 200);
        PushMouse(platform::MessageType::MouseMove, 512, 384);
        RunFrames(1);
        EXPECT_FLOAT_EQ(application->GetMousePosition().x, 500.0f);
        EXPECT_FLOAT_EQ(application->GetMousePosition().y, 375.0f);
        // The global mouse position is in design units, the same as the application's.
        EXPECT_FLOAT_EQ(wf::GetMousePos().x, 500.0f);
        ASSERT_FALSE(box->positions.empty());
        EXPECT_FLOAT_EQ(box->positions.back().x, 500.0f);
        EXPECT_FLOAT_EQ(box->positions.back().y, 375.0f);

        // Back to windowed: the scale stays on and follows the back buffer.
        application->SetFullScreen(false);
        // Scaling does not turn off again: the scale stays at 1024 / 1000.
        EXPECT_FALSE(application->IsFullScreen());
        EXPECT_TRUE(application->IsScaling());
        EXPECT_FLOAT_EQ(application->GetScale().x, scale);
    });
}

TEST_F(FullScreenTest, SettingTheCurrentModeDoesNothing)
{
    RunIsolated([&] {
        Start();
        // The start is already windowed, so this request changes nothing: no scaling and no
        // message.
        application->SetFullScreen(false);
        EXPECT_FALSE(application->IsScaling());
        EXPECT_TRUE(application->shownMessages.empty());
    });
}

TEST_F(FullScreenTest, AltEnterTogglesWhenTheWindowFitsWithoutChangingTheScale)
{
    RunIsolated([&] {
        // On the default desktop the window fits, so Alt+Enter switches to full screen without a
        // refusal.
        Start();
        platform::WindowMessage altEnter = Message(platform::MessageType::SystemKeyDown);
        altEnter.key = ENGINE_KEY_ENTER;
        altEnter.modifiers = platform::kModAlt;
        events.Push(altEnter);
        RunFrames(1);
        EXPECT_TRUE(application->IsFullScreen());
        // This switch leaves scaling off, unlike the script switch in the test before.
        EXPECT_FALSE(application->IsScaling());
        EXPECT_TRUE(application->shownMessages.empty());
    });
}

// --- Running and exit --------------------------------------------------------

// Ends the run from a key handler, as a script's key callback would.
class ExitingKeyResponder : public wf::Responder {
public:
    // Records every key it gets but asks for exit only on the first, so the second key also
    // arriving in that frame shows the frame is finished.
    bool KeyDown(wf::InputEvent* event) override
    {
        keys.push_back(event->GetKey());
        if (keys.size() == 1)
            wf::Application::Instance()->PerformExit();
        return true;
    }
    std::vector<int> keys;
};

using RunTest = RunningApplicationTest;

TEST_F(RunTest, PerformExitFromAKeyHandlerLetsTheFrameFinish)
{
    RunIsolated([&] {
        Start();
        ExitingKeyResponder keys;
        application->SetKeyResponder(&keys);
        // Both keys are pushed before frame 2, which dispatches them; the loop is capped at 100
        // frames in case exit never takes effect.
        const int frames = RunUntilLoopEnds(*application, 100, [&](int frame) {
            if (frame == 1) {
                PushKey(platform::MessageType::KeyDown, ENGINE_KEY_A);
                PushKey(platform::MessageType::KeyDown, ENGINE_KEY_Z);
            }
        })->frames;

        // Frame 2 dispatched both keys and was drawn; frame 3 only stopped.
        EXPECT_EQ(frames, 2);
        EXPECT_EQ(keys.keys, (std::vector<int>{ENGINE_KEY_A, ENGINE_KEY_Z}));
        // Frame 2 was also drawn after the exit request, so the renderer counted two frames.
        EXPECT_EQ(pr::RenderContext::Instance()->GetFrameNumber(), 2);
        EXPECT_FALSE(application->GetRunLoop()->IsRunning());
        // Restores the application as key responder before the local responder goes out of scope.
        application->SetKeyResponder(application.get());
    });
}

TEST_F(RunTest, ClosingTheWindowEndsTheRun)
{
    RunIsolated([&] {
        Start();
        // A quit is posted before every frame; the first one ends the loop after one frame.
        const int frames = RunUntilLoopEnds(*application, 100, [&](int) { events.PostQuit(); })->frames;
        EXPECT_EQ(frames, 1);
        EXPECT_FALSE(application->GetRunLoop()->IsRunning());
    });
}

TEST_F(RunTest, EachFrameGetsTheMeasuredTime)
{
    RunIsolated([&] {
        Start();
        // With no tick on reads, time moves only by Advance, so each frame measures 16 ms, that is
        // 0.016 s.
        clock.tickPerRead = 0;
        RunFrames(3, [&](int) { clock.Advance(16); });
        ASSERT_EQ(lastDeltas.size(), 3u);
        // The first delta is left unchecked, since it also covers the time since start.
        EXPECT_NEAR(lastDeltas[1], 0.016f, 0.002f);
        EXPECT_NEAR(lastDeltas[2], 0.016f, 0.002f);
    });
}

TEST_F(RunTest, FocusChangesFollowTheWindowAndReadTheDesktopAgain)
{
    RunIsolated([&] {
        Start();
        EXPECT_TRUE(application->GetFlags() & GameApplication::kWindowActive);
        // Losing focus clears the active flag.
        engine->System_FocusChange(false);
        EXPECT_FALSE(application->GetFlags() & GameApplication::kWindowActive);
        // The desktop size changes while the window is unfocused; regaining focus must read 1600 x
        // 900 again.
        environment.Set("VELLMOOR_DESKTOP_SIZE", "1600x900");
        engine->System_FocusChange(true);
        EXPECT_TRUE(application->GetFlags() & GameApplication::kWindowActive);
        EXPECT_FLOAT_EQ(application->GetSystemScreenWidth(), 1600.0f);
        EXPECT_FLOAT_EQ(application->GetSystemScreenHeight(), 900.0f);
    });
}

} // namespace
} // namespace apptest

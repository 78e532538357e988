#pragma once

// The game's application started in the test program, headless, over the
// scripted clock and messages of the engine tests: a program folder of the
// test's own (the system font, the test's scripts), a working folder and a
// desktop data home. Each test runs in a fresh copy of the test program
// (RunIsolated), as an application changes its process for good.

#include "tests/framework/RunningApplicationSupport.h"

#include "foundation/ScriptEngine.h"
#include "game/script/BindingRegistration.h"
#include "game/app/VantryApp.h"

#include <memory>
#include <string>

namespace gametest {

using apptest::FrameDriver;
using apptest::ScopedWorkingFolder;

class RunningGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.Set("VELLMOOR_DESKTOP_SIZE", "1920x1080");
        environment.Set("XDG_DATA_HOME", folder / "home");
        folder.AddFolder("work");
        folder.AddFolder("home");
        folder.AddFolder("program/data/scripts");
        for (const char* file : {"SystemFont.fnt", "SystemFont.png"})
            CopyFromSource(std::string("data/fonts/") + file);
        AddScript("preinit.lua", "GetApplication():SetPreinitFullScreen(false)\n");
        working = std::make_unique<ScopedWorkingFolder>(folder / "work");
    }

    void TearDown() override
    {
        application.reset();
        working.reset();
    }

    // Runs the steps in a fresh copy of this test program.
    void RunIsolated(const std::function<void()>& steps)
    {
        apptest::RunInFreshProgramCopy(steps, [&] {
            application.reset();
            folder.RemoveAll();
        });
    }

    void AddScript(const std::string& name, const std::string& text)
    {
        folder.AddFile("program/data/scripts/" + name, text);
    }
    // A file of the source tree's data, at the same place in the program folder.
    void CopyFromSource(const std::string& relative)
    {
        folder.AddFile("program/" + relative,
                       testfiles::ReadFile(std::string(VELLMOOR_SOURCE_DIR) + "/" + relative));
    }

    // The application over the scripted clock and messages, the program
    // folder given (the test's own by default), not yet started.
    void Create(const std::string& programFolder = std::string())
    {
        RegisterAllBindings(wf::ScriptEngine::Instance().GetState());
        application = std::make_unique<VantryApp>();
        engine = Engine_Impl::Instance();
        ASSERT_NE(engine, nullptr);
        engine->System_SetPlatform(&clock, &events);
        const std::string path = programFolder.empty() ? folder / "program/" : programFolder;
        engine->System_SetStateString(ENGINE_APPPATH, path.c_str());
    }

    void Start(const std::string& programFolder = std::string())
    {
        Create(programFolder);
        ASSERT_TRUE(application->Init());
    }

    // Runs the main loop until the driver's last frame.
    void RunFrames(int count, std::function<void(int frame)> onFrame = nullptr)
    {
        apptest::RunApplicationFrames(*application, count, std::move(onFrame));
    }

    bool RunLua(const std::string& text)
    {
        ph::AutoreleasePool pool;
        return wf::ScriptEngine::Instance().DoString(text.c_str());
    }

    platform::WindowMessage Message(platform::MessageType type)
    {
        return apptest::WindowMessageFor(engine, type);
    }
    void PushMouse(platform::MessageType type, int x, int y, int button = 0)
    {
        apptest::PushMouseMessage(events, engine, type, x, y, button);
    }
    void Click(int x, int y) { apptest::PushClickMessages(events, engine, x, y); }
    void PushKey(platform::MessageType type, int key) { apptest::PushKeyMessage(events, engine, type, key); }
    void PushKeyPress(int key, int character) { apptest::PushKeyPressMessages(events, engine, key, character); }

    ScopedEnvironment environment;
    testfiles::TempFolder folder;
    std::unique_ptr<ScopedWorkingFolder> working;
    FakeClock clock;
    ScriptedEventSource events;
    Engine_Impl* engine = nullptr;
    std::unique_ptr<VantryApp> application;
};

} // namespace gametest

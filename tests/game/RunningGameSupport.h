#pragma once

// The game's application started in the test program, headless, over the
// scripted clock and messages of the engine tests: a program folder of the
// test's own (the system font, the test's scripts), a working folder and a
// desktop data home. The game's sound plays into a loopback device mixed by
// the fake clock, so a movie's soundtrack ends with the frames' time. Each
// test runs in a fresh copy of the test program (RunIsolated), as an
// application changes its process for good.

#include "tests/framework/RunningApplicationSupport.h"

#include "foundation/ScriptEngine.h"
#include "game/app/VantryApp.h"
#include "game/script/BindingRegistration.h"
#include "platform/GraphicsDevice.h"

#include <stb_image_write.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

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
            sound.Close();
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
        sound.Open(clock);
    }

    void Start(const std::string& programFolder = std::string())
    {
        Create(programFolder);
        ASSERT_TRUE(application->Init());
    }

    // Runs the main loop until the driver's last frame; the sound follows
    // the clock.
    void RunFrames(int count, std::function<void(int frame)> onFrame = nullptr)
    {
        apptest::RunApplicationFrames(*application, count, [&](int frame) {
            sound.CatchUp(clock);
            if (onFrame)
                onFrame(frame);
        });
    }

    // The frame drawn last as a PNG in the test's temporary folder, for a
    // person to look at. False when the frame could not be read back
    // (nothing is written then).
    bool SaveFrame(const std::string& name)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height))
            return false;
        std::vector<uint8_t> rgba(pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgba[i * 4] = static_cast<uint8_t>(pixels[i] >> 16);
            rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
            rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
            rgba[i * 4 + 3] = 255;
        }
        const std::string path = ::testing::TempDir() + name;
        stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
        return true;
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
    apptest::LoopbackSound sound;
};

} // namespace gametest

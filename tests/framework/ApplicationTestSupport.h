/*
 * Gives each application test a fresh engine driven by a fake clock and a scripted message source,
 * a 1280x720 virtual desktop, and a TestApplication whose program path lies in the test's own
 * temporary folder. Start initialises the window in the chosen mode. Run hands the engine a frame
 * function through the global g_applicationFrame and the plain function ApplicationFrameThunk, and
 * returns what System_Start returns. RunOneFrame lets the queued messages in and collects every
 * input event that single frame reads.
 */
#pragma once

// An application window layer over a fresh engine, with the virtual desktop
// size, the scripted clock and messages of the engine tests, and a program
// folder of the test's own.

#include "../engine/FakePlatform.h"
#include "../foundation/FileTestSupport.h"
#include "../support/ScopedEnvironment.h"
#include "engine/Engine_Impl.h"
#include "framework/ApplicationWin32.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TestApplication : public wf::ApplicationWin32 {
public:
    // Counts every question and answers with allowExit, so a test can refuse closing and check how
    // often it was asked.
    bool CanExit() override
    {
        ++exitQuestions;
        return allowExit;
    }
    using wf::ApplicationWin32::GetProgramFolder;
    using wf::ApplicationWin32::SetProgramPath;

    bool allowExit = true;
    int exitQuestions = 0;
};

inline std::function<bool()> g_applicationFrame;
inline bool ApplicationFrameThunk()
{
    // With no frame function set, the thunk returns true, which ends the loop at its first frame.
    return g_applicationFrame ? g_applicationFrame() : true;
}

class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.Set("VELLMOOR_DESKTOP_SIZE", "1280x720");
        engine = static_cast<Engine_Impl*>(Engine_Create());
        ASSERT_NE(engine, nullptr);
        engine->System_SetPlatform(&clock, &events);
        application = std::make_unique<TestApplication>();
        application->SetProgramPath(folder.path() + "program/game");
        application->SetDesktopSize(1280, 720);
    }

    void TearDown() override
    {
        // Cleared first because RunOneFrame's lambda keeps a reference to a local that no longer
        // exists once it returns.
        g_applicationFrame = nullptr;
        application.reset();
        engine->Release();
    }

    void Start(bool windowed)
    {
        engine->System_SetStateBool(ENGINE_WINDOWED, windowed);
        ASSERT_TRUE(application->Init());
        ASSERT_NE(application->GetWindowHandle(), nullptr);
    }

    // Runs the main loop with this frame function (true ends it).
    bool Run(std::function<bool()> frame)
    {
        g_applicationFrame = std::move(frame);
        engine->System_SetStateFunc(ENGINE_FRAMEFUNC, ApplicationFrameThunk);
        return engine->System_Start();
    }

    // Every input event the next frame sees, after the queued messages.
    std::vector<Engine_InputEvent> RunOneFrame()
    {
        std::vector<Engine_InputEvent> seen;
        Run([&] {
            Engine_InputEvent event;
            while (engine->Input_GetEvent(&event))
                seen.push_back(event);
            // Returning true ends the loop after this single frame.
            return true;
        });
        return seen;
    }

    platform::WindowMessage Message(platform::MessageType type, int key = 0,
                                    uint32_t modifiers = 0)
    {
        platform::WindowMessage message;
        message.type = type;
        message.window = application->GetWindowHandle();
        message.key = key;
        message.modifiers = modifiers;
        return message;
    }
    void Push(platform::MessageType type, int key = 0, uint32_t modifiers = 0)
    {
        events.Push(Message(type, key, modifiers));
    }

    ScopedEnvironment environment;
    testfiles::TempFolder folder;
    FakeClock clock;
    ScriptedEventSource events;
    Engine_Impl* engine = nullptr;
    std::unique_ptr<TestApplication> application;
};

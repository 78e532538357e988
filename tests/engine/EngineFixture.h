#pragma once

#include "FakePlatform.h"
#include "engine/Engine_Impl.h"

#include <gtest/gtest.h>

#include <functional>

// Callbacks are plain function pointers; these forward to whatever the
// running test put in place.
inline std::function<bool()> g_frameFunction;
inline std::function<bool()> g_renderFunction;
inline bool FrameThunk() { return g_frameFunction ? g_frameFunction() : true; }
inline bool RenderThunk() { return g_renderFunction ? g_renderFunction() : false; }

// A fresh engine instance per test, reading the scripted clock and messages.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = static_cast<Engine_Impl*>(Engine_Create());
        ASSERT_NE(engine, nullptr);
        engine->System_SetPlatform(&clock, &events);
    }

    void TearDown() override
    {
        g_frameFunction = nullptr;
        g_renderFunction = nullptr;
        // The clock and messages die with the fixture; an engine kept alive
        // past it (a leaked reference, a store that holds one for the
        // process) must not read them any more.
        engine->System_SetPlatform(nullptr, nullptr);
        engine->Release();
        EXPECT_EQ(Engine_Impl::Instance(), nullptr);
    }

    // The engine's own window through the offscreen driver.
    void StartWindow(bool windowed = true)
    {
        engine->System_SetStateBool(ENGINE_WINDOWED, windowed);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorMessage();
    }

    // System_Start with this frame function.
    bool Run(std::function<bool()> frame)
    {
        g_frameFunction = std::move(frame);
        engine->System_SetStateFunc(ENGINE_FRAMEFUNC, FrameThunk);
        return engine->System_Start();
    }

    static platform::WindowMessage Message(platform::MessageType type)
    {
        platform::WindowMessage message;
        message.type = type;
        message.window = Engine_Impl::Instance()->System_GetStateHwnd(ENGINE_HWND);
        return message;
    }

    Engine_Impl* engine = nullptr;
    FakeClock clock;
    ScriptedEventSource events;
};

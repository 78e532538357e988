// The engine's own window through the offscreen driver, with events pushed
// into the window system's queue as a keyboard and a mouse would.
#include "../support/SdlEventInjection.h"
#include "EngineFixture.h"
#include <vector>

namespace {

// Globals read by AskExit: it counts every exit request and answers with g_allowExit, so a test
// can refuse one close and then accept a later one.
bool g_allowExit = false;
int g_exitAsked = 0;
bool AskExit() { return ++g_exitAsked, g_allowExit; }

class EngineWindowTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Null for both puts back the real clock and the window system's event queue, so the
        // events injected below reach the engine.
        engine->System_SetPlatform(nullptr, nullptr); // the real clock and events
        StartWindow();
        // The id of the SDL window behind the engine's window; every injected event is addressed
        // to it.
        windowId = SDL_GetWindowID(engine->System_GetStateHwnd(ENGINE_HWND)->GetSdlWindow());
        // Clears whatever creating the window left queued, so each test sees only the events it
        // pushes itself.
        sdl_injection::DropQueuedEvents();
        g_allowExit = false;
        g_exitAsked = 0;
    }

    void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scanCode, Uint16 mod)
    {
        // If the push fails, the ASSERT returns from this helper only; the calling test keeps
        // running.
        ASSERT_TRUE(sdl_injection::PushKey(windowId, type, key, scanCode, mod));
    }

    Uint32 windowId = 0;
};

TEST_F(EngineWindowTest, KeyboardAndMouseEventsReachTheInputQueue)
{
    // Key down, text and key up make one key press; the text does not become an event of its own
    // but arrives as the character on both key events.
    PushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT);
    sdl_injection::PushText(windowId, "A");
    PushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    sdl_injection::PushMotion(windowId, 100, 50);
    sdl_injection::PushButton(windowId, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 100, 50);
    sdl_injection::PushButton(windowId, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 100, 50);
    // This click carries a click count of 2, which the engine reports as ENGINE_INPUT_REPEAT on
    // the button-down only.
    sdl_injection::PushButton(windowId, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 100, 50);
    sdl_injection::PushButton(windowId, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 100, 50);
    sdl_injection::PushWheel(windowId, 2, 100, 50);

    std::vector<Engine_InputEvent> seen;
    bool keyDown = false;
    int wheelTotal = 0;
    int frames = 0;
    // Two frames: what the first frame's messages caused arrives for the second.
    EXPECT_TRUE(Run([&] {
        Engine_InputEvent event;
        while (engine->Input_GetEvent(&event))
            seen.push_back(event);
        // The key state and the wheel total are sampled in the first frame, while that frame's
        // input is current.
        if (++frames == 1) {
            keyDown = engine->Input_KeyDown(ENGINE_KEY_A);
            wheelTotal = engine->Input_GetMouseWheel();
        }
        return frames == 2;
    }));

    struct Expected {
        int type, key, flags, chr, wheel;
    };
    const Expected expected[] = {
        {ENGINE_INPUT_KEYDOWN, ENGINE_KEY_A, ENGINE_INPUT_SHIFT, 'A', 0},
        {ENGINE_INPUT_KEYUP, ENGINE_KEY_A, 0, 'A', 0},
        {ENGINE_INPUT_MOUSEMOVE, 0, 0, 0, 0},
        {ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_LBUTTON, 0, 0, 0},
        {ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_LBUTTON, 0, 0, 0},
        {ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_LBUTTON, ENGINE_INPUT_REPEAT, 0, 0},
        {ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_LBUTTON, 0, 0, 0},
        {ENGINE_INPUT_MOUSEWHEEL, 0, 0, 0, 2},
    };
    const size_t count = sizeof(expected) / sizeof(expected[0]);
    // At least the eight listed events must arrive; any extra ones are checked after the loop.
    ASSERT_GE(seen.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(seen[i].type, expected[i].type) << "event " << i;
        EXPECT_EQ(seen[i].key, expected[i].key) << "event " << i;
        EXPECT_EQ(seen[i].flags, expected[i].flags) << "event " << i;
        EXPECT_EQ(seen[i].chr, expected[i].chr) << "event " << i;
        EXPECT_EQ(seen[i].wheel, expected[i].wheel) << "event " << i;
        // Events from index 2 on come from the mouse and carry the pushed position of (100, 50).
        if (i >= 2) {
            EXPECT_FLOAT_EQ(seen[i].x, 100.0f) << "event " << i;
            EXPECT_FLOAT_EQ(seen[i].y, 50.0f) << "event " << i;
        }
    }
    // Releasing a button with the mouse hidden put the pointer back where the
    // game saw it; the window system reports that as a move.
    ASSERT_GT(seen.size(), count);
    for (size_t i = count; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].type, ENGINE_INPUT_MOUSEMOVE);
        EXPECT_FLOAT_EQ(seen[i].x, 100.0f);
        EXPECT_FLOAT_EQ(seen[i].y, 50.0f);
    }
    EXPECT_TRUE(keyDown);
    EXPECT_EQ(wheelTotal, 2);
}

TEST_F(EngineWindowTest, ClosingAsksTheExitCallbackAndEndsTheLoop)
{
    engine->System_SetStateFunc(ENGINE_EXITFUNC, AskExit);
    // Alt+F4 reaches the exit callback just as a close request would; because it is refused, the
    // loop continues.
    PushKey(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT); // Alt+F4, refused
    int frames = 0;
    EXPECT_TRUE(Run([&] {
        ++frames;
        if (frames == 2) {
            g_allowExit = true;
            sdl_injection::PushWindowEvent(windowId, SDL_WINDOWEVENT_CLOSE);
        }
        return frames > 100; // never reached when closing works
    }));
    // The loop ends in the very frame whose close was accepted: two frames, and two questions to
    // the callback, one for Alt+F4 and one for the close.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(g_exitAsked, 2);
}

TEST_F(EngineWindowTest, AltEnterTogglesFullScreen)
{
    // Alt+Enter is taken by the engine as a fullscreen toggle.
    PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    std::vector<Engine_InputEvent> seen;
    Run([&] {
        Engine_InputEvent event;
        while (engine->Input_GetEvent(&event))
            seen.push_back(event);
        return true;
    });
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_TRUE(seen.empty()); // the command is not an input event
}

} // namespace

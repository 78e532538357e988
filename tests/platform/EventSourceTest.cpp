/*
 * The tests push SDL events into SDL's queue and check the WindowMessage values that
 * SdlEventSource::Poll makes of them: keys with their codes, characters and modifiers, mouse and
 * wheel messages, window state and quit. Each test gets a fresh window, and the pushed events
 * carry its SDL id, which the source matches back to that Window object. Take drains Poll until it
 * returns false, so each check sees, in order, every message made from the events pushed so far.
 */
#include "../support/SdlEventInjection.h"
#include "platform/SdlEventSource.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::MessageType;
using platform::WindowMessage;
using namespace sdl_injection;

class EventSourceTest : public ::testing::Test {
protected:
    // Events already waiting are dropped before a test starts, so the message counts in each test
    // count only the events that test pushed.
    void SetUp() override
    {
        std::string error;
        window = platform::Window::Create(platform::WindowSettings(), &error);
        ASSERT_NE(window, nullptr) << error;
        id = window->GetId();
        DropQueuedEvents();
    }

    // Every message waiting now.
    std::vector<WindowMessage> Take()
    {
        std::vector<WindowMessage> messages;
        WindowMessage message;
        while (source.Poll(message))
            messages.push_back(message);
        return messages;
    }

    std::unique_ptr<platform::Window> window;
    // The SDL id of the window. Events carrying it reach the window; an id that matches no window
    // makes no message.
    Uint32 id = 0;
    platform::SdlEventSource source;
};

TEST_F(EventSourceTest, KeysCarryTheirCodeCharacterAndRepeat)
{
    PushKey(id, SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    PushText(id, "a");
    PushKey(id, SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, true);
    PushText(id, "a");
    PushKey(id, SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    PushKey(id, SDL_KEYDOWN, 0xE9, SDL_SCANCODE_2); // French layout
    PushText(id, "\xc3\xa9");
    PushKey(id, SDL_KEYUP, 0xE9, SDL_SCANCODE_2);
    // Eight events give five messages. A text event makes no message of its own: it gives its
    // character to the key down just before it.
    const std::vector<WindowMessage> m = Take();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].type, MessageType::KeyDown);
    EXPECT_EQ(m[0].window, window.get());
    EXPECT_EQ(m[0].key, 0x41);
    EXPECT_EQ(m[0].scanCode, SDL_SCANCODE_A);
    EXPECT_EQ(m[0].character, 'a');
    EXPECT_FALSE(m[0].repeat);
    EXPECT_TRUE(m[1].repeat);
    EXPECT_EQ(m[1].character, 'a');
    EXPECT_EQ(m[2].type, MessageType::KeyUp);
    EXPECT_EQ(m[2].character, 'a'); // the key's character on release too
    // The key code follows the scan code's place on the keyboard (the 2 key gives 0x32), not the
    // layout's keycode. The character comes from the text event.
    EXPECT_EQ(m[3].key, 0x32);
    EXPECT_EQ(m[3].character, 0xE9);
    EXPECT_EQ(m[4].type, MessageType::KeyUp);
    EXPECT_EQ(m[4].character, 0xE9);
}

TEST_F(EventSourceTest, KeysThatMakeNoTextGiveControlCharacters)
{
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scanCode;
        Uint16 mod;
        int character;
    };
    const Case cases[] = {
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0x0D},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x08},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 0x09},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x1B},
        {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, 0x03},
        {SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, 0},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 0},
    };
    // Each key is pushed and drained on its own, so a missing or extra message fails in that key's
    // case.
    for (const Case& c : cases) {
        PushKey(id, SDL_KEYDOWN, c.key, c.scanCode, c.mod);
        const std::vector<WindowMessage> m = Take();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].character, c.character) << "key " << c.key;
    }
}

TEST_F(EventSourceTest, AltMakesSystemKeysAndModifiersAreReported)
{
    PushKey(id, SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(id, SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT);
    PushKey(id, SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
    PushKey(id, SDL_KEYDOWN, SDLK_F10, SDL_SCANCODE_F10);
    PushKey(id, SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_RALT | KMOD_LCTRL); // AltGr
    PushKey(id, SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X,
            KMOD_RSHIFT | KMOD_CAPS | KMOD_NUM | KMOD_SCROLL);
    PushKey(id, SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP); // no code: skipped
    const std::vector<WindowMessage> m = Take();
    // Seven events give six messages, because the volume key has no code.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].type, MessageType::SystemKeyDown);
    EXPECT_EQ(m[0].key, 0x12);
    EXPECT_EQ(m[1].type, MessageType::SystemKeyDown);
    EXPECT_EQ(m[1].modifiers, platform::kModAlt);
    EXPECT_EQ(m[2].type, MessageType::SystemKeyUp);
    // F10 is a system key even without Alt.
    EXPECT_EQ(m[3].type, MessageType::SystemKeyDown);
    // Right Alt together with Left Ctrl is taken as AltGr: an ordinary key down, though both
    // modifiers are still reported.
    EXPECT_EQ(m[4].type, MessageType::KeyDown);
    EXPECT_EQ(m[4].modifiers, platform::kModAlt | platform::kModCtrl);
    EXPECT_EQ(m[5].modifiers, platform::kModShift | platform::kModCapsLock |
                                  platform::kModNumLock | platform::kModScrollLock);
}

TEST_F(EventSourceTest, MouseMovesButtonsAndWheel)
{
    PushMotion(id, 30, 40);
    PushMotion(0, 31, 41); // no window has the pointer: the only window gets it
    PushButton(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 30, 40);
    PushButton(id, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 30, 40);
    // The count after the button decides the message: 2 gives ButtonDoubleClick, while 1 or 3
    // gives a plain press.
    PushButton(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 30, 40);
    PushButton(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 30, 40);
    PushButton(id, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 30, 40); // skipped
    PushWheel(id, 3, 5, 6);
    // With the last flag set, the 2 steps are reported as -2. The wheel messages carry the pointer
    // position given, (5, 6).
    PushWheel(id, 2, 5, 6, true);
    PushWheel(id, 0, 5, 6); // sideways only: skipped
    const std::vector<WindowMessage> m = Take();
    // Each motion gives two messages, SetCursor then MouseMove. The ten messages are four from the
    // two motions, four from the buttons and two from the wheels.
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(m[0].type, MessageType::SetCursor);
    EXPECT_EQ(m[1].type, MessageType::MouseMove);
    EXPECT_EQ(m[1].x, 30);
    EXPECT_EQ(m[1].y, 40);
    EXPECT_EQ(m[3].type, MessageType::MouseMove);
    EXPECT_EQ(m[3].window, window.get());
    EXPECT_EQ(m[3].x, 31);
    EXPECT_EQ(m[4].type, MessageType::ButtonDown);
    EXPECT_EQ(m[4].key, platform::kButtonLeft);
    EXPECT_EQ(m[5].type, MessageType::ButtonUp);
    EXPECT_EQ(m[6].type, MessageType::ButtonDoubleClick);
    EXPECT_EQ(m[6].key, platform::kButtonRight);
    EXPECT_EQ(m[7].type, MessageType::ButtonDown); // a third click starts over
    EXPECT_EQ(m[7].key, platform::kButtonMiddle);
    EXPECT_EQ(m[8].type, MessageType::MouseWheel);
    EXPECT_EQ(m[8].wheelSteps, 3);
    EXPECT_EQ(m[8].x, 5);
    EXPECT_EQ(m[8].y, 6);
    EXPECT_EQ(m[9].wheelSteps, -2);
}

TEST_F(EventSourceTest, WindowEvents)
{
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(id, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    PushWindowEvent(id, SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    PushWindowEvent(id + 1000, SDL_WINDOWEVENT_CLOSE); // no such window
    PushKey(id + 1000, SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    const std::vector<WindowMessage> m = Take();
    // The close and the key for the unknown window id make no message, which leaves six messages.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].type, MessageType::Activate);
    EXPECT_TRUE(m[0].active);
    EXPECT_EQ(m[1].type, MessageType::Activate);
    EXPECT_FALSE(m[1].active);
    // Losing focus gives an inactive Activate that is not minimised. Only the minimise event sets
    // minimised.
    EXPECT_FALSE(m[1].minimised);
    EXPECT_EQ(m[2].type, MessageType::Activate);
    EXPECT_TRUE(m[2].minimised);
    EXPECT_EQ(m[3].type, MessageType::Close);
    EXPECT_EQ(m[4].type, MessageType::Paint);
    EXPECT_EQ(m[5].type, MessageType::Size);
    EXPECT_EQ(m[5].width, 640);
    EXPECT_EQ(m[5].height, 480);
}

TEST_F(EventSourceTest, QuitComesAfterTheWaitingMessages)
{
    source.PostQuit();
    PushKey(id, SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    // PostQuit was called before the key was pushed, yet Quit is given only after the waiting key
    // message, and only once.
    std::vector<WindowMessage> m = Take();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].type, MessageType::KeyDown);
    EXPECT_EQ(m[1].type, MessageType::Quit);
    EXPECT_TRUE(Take().empty()); // once

    // An SDL_QUIT event pushed into SDL's own queue gives a Quit message as well.
    SDL_Event quit{};
    quit.type = SDL_QUIT; // the system asks the program to end
    SDL_PushEvent(&quit);
    m = Take();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].type, MessageType::Quit);
}

} // namespace

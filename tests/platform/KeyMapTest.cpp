/*
 * Checks that platform::VirtualKeyFromKey turns an SDL keycode, a scancode and the Num Lock state
 * into one virtual-key number. Each row of one table is checked against the expected value. The
 * rows show the rules: a Latin letter or a digit counts by the keycode the layout produces, and
 * other characters count by the key's position. Left and right modifiers give the same value, and
 * keypad keys change meaning with Num Lock. Zero means the key has no virtual-key code.
 */
#include "platform/KeyMap.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

// A mismatch on any row is reported on its own, and the loop goes on to the remaining rows.
TEST(KeyMapTest, VirtualKeyCodes)
{
    // One row. key is what the layout produces for the press, scanCode is the physical key,
    // numLock is the lock state passed through, virtualKey is the expected result and what labels
    // a failure.
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scanCode;
        bool numLock;
        int virtualKey;
        const char* what;
    };
    // The layout rows trace the rules. SDLK_a on the Q position still gives 0x41, so Latin letters
    // follow the keycode. Keycode 0x444 on the A position also gives 0x41, so a non-Latin letter
    // falls back to its position. With Num Lock off, KP_0 gives 0x2D, the same as the INSERT row,
    // and KP_8 gives 0x26, the same as the UP row.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, true, 0x41, "letter"},
        {SDLK_z, SDL_SCANCODE_Z, true, 0x5A, "letter"},
        {SDLK_a, SDL_SCANCODE_Q, true, 0x41, "letters follow the layout (AZERTY)"},
        {0x444, SDL_SCANCODE_A, true, 0x41, "a Cyrillic letter counts by position"},
        {SDLK_0, SDL_SCANCODE_0, true, 0x30, "digit"},
        {SDLK_9, SDL_SCANCODE_9, true, 0x39, "digit"},
        {0xE9, SDL_SCANCODE_2, true, 0x32, "French e-acute on the 2 key"},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true, 0x08, ""},
        {SDLK_TAB, SDL_SCANCODE_TAB, true, 0x09, ""},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, true, 0x0D, ""},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, true, 0x0D, "both Enter keys"},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, true, 0x10, ""},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, true, 0x10, "either Shift"},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, true, 0x11, ""},
        {SDLK_LALT, SDL_SCANCODE_LALT, true, 0x12, ""},
        {SDLK_RALT, SDL_SCANCODE_RALT, true, 0x12, ""},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, true, 0x13, ""},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, true, 0x14, ""},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, 0x1B, ""},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, true, 0x20, ""},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, true, 0x21, ""},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, true, 0x22, ""},
        {SDLK_END, SDL_SCANCODE_END, true, 0x23, ""},
        {SDLK_HOME, SDL_SCANCODE_HOME, true, 0x24, ""},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, true, 0x25, ""},
        {SDLK_UP, SDL_SCANCODE_UP, true, 0x26, ""},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, true, 0x27, ""},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, true, 0x28, ""},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, true, 0x2C, ""},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, true, 0x2D, ""},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, true, 0x2E, ""},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, true, 0x5B, ""},
        {SDLK_RGUI, SDL_SCANCODE_RGUI, true, 0x5C, ""},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, true, 0x5D, ""},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, true, 0x60, "keypad digit"},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, true, 0x65, "keypad digit"},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, true, 0x69, "keypad digit"},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, false, 0x2D, "Num Lock off: Insert"},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, false, 0x23, "Num Lock off: End"},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, false, 0x0C, "Num Lock off: Clear"},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, false, 0x26, "Num Lock off: Up"},
        {SDLK_KP_9, SDL_SCANCODE_KP_9, false, 0x21, "Num Lock off: Page Up"},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, true, 0x6E, ""},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, false, 0x2E, "Num Lock off: Delete"},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, true, 0x6A, ""},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, true, 0x6B, ""},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, true, 0x6D, ""},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, true, 0x6F, ""},
        {SDLK_F1, SDL_SCANCODE_F1, true, 0x70, ""},
        {SDLK_F12, SDL_SCANCODE_F12, true, 0x7B, ""},
        {SDLK_F13, SDL_SCANCODE_F13, true, 0x7C, ""},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, true, 0x90, ""},
        {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, true, 0x91, ""},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, true, 0xBA, ""},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, true, 0xBB, ""},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, true, 0xBC, ""},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, true, 0xBD, ""},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, true, 0xBE, ""},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, true, 0xBF, ""},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, true, 0xC0, ""},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, true, 0xDB, ""},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, true, 0xDC, ""},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, true, 0xDD, ""},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, true, 0xDE, ""},
        {0xF6, SDL_SCANCODE_SEMICOLON, true, 0xBA, "German o-umlaut by position"},
        {0xDF, SDL_SCANCODE_MINUS, true, 0xBD, "German sharp s by position"},
        {SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, true, 0xBB, "German plus"},
        {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, true, 0xE2, "the extra key of European keyboards"},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, true, 0, "no virtual-key code"},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, true, 0, "nothing"},
    };
    // std::hex sticks to the stream, so std::dec must come before the scancode or it would print
    // in hex too.
    for (const Case& c : cases)
        EXPECT_EQ(platform::VirtualKeyFromKey(c.key, c.scanCode, c.numLock), c.virtualKey)
            << "key " << std::hex << c.key << " scan " << std::dec << c.scanCode << " " << c.what;
}

} // namespace

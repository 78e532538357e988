/*
 * Turns SDL keys into virtual-key codes by trying three lookups in order and taking the first
 * non-zero answer. The keypad digits and point are looked up by Num Lock state, then the layout's
 * key code, then the key's physical scan code. Runs such as letters, digits and function keys map
 * by offset from their first member. Other keys go through fixed switch tables, and anything left
 * unmatched ends as 0.
 */
#include "platform/KeyMap.h"

#include <SDL2/SDL_keyboard.h>

namespace platform {
namespace {

int FromKeyCode(SDL_Keycode key)
{
    // Letters map by offset into a run starting at 0x41: SDLK_c gives 0x41 + 2 = 0x43.
    if (key >= SDLK_a && key <= SDLK_z)
        return 0x41 + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return 0x30 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (key - SDLK_F1);
    // F13 continues the run after F12, which gives 0x70 + 11 = 0x7B.
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return 0x7C + (key - SDLK_F13);
    switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_CLEAR: return 0x0C;
    case SDLK_RETURN: return 0x0D;
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_SELECT: return 0x29;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_HELP: return 0x2F;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_SLEEP: return 0x5F;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_PLUS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_HASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: return 0;
    }
}

// Keypad keys: digits with Num Lock on, the navigation key printed beside
// the digit with it off.
int FromKeypad(SDL_Keycode key, bool numLockOn)
{
    // Indexed by the keypad digit and used only while Num Lock is off.
    static const int kDigitsOff[10] = {0x2D, 0x23, 0x28, 0x22, 0x25, 0x0C, 0x27, 0x24, 0x26, 0x21};
    if (key == SDLK_KP_0)
        return numLockOn ? 0x60 : kDigitsOff[0];
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        // Relies on SDL numbering keypad 1..9 consecutively: KP_7 gives digit 7, so 0x67 with Num
        // Lock on.
        const int digit = 1 + (key - SDLK_KP_1);
        return numLockOn ? 0x60 + digit : kDigitsOff[digit];
    }
    if (key == SDLK_KP_PERIOD || key == SDLK_KP_DECIMAL)
        return numLockOn ? 0x6E : 0x2E;
    return 0;
}

// Where the layout puts something unknown on a punctuation key.
int FromPosition(int scanCode)
{
    // Scan codes name physical positions, so these codes apply whatever the layout places on those
    // keys; the non-US hash key shares the backslash code.
    switch (scanCode) {
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_NONUSHASH: return 0xDC;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;
    default: break;
    }
    if (scanCode >= SDL_SCANCODE_A && scanCode <= SDL_SCANCODE_Z)
        return 0x41 + (scanCode - SDL_SCANCODE_A);
    if (scanCode >= SDL_SCANCODE_1 && scanCode <= SDL_SCANCODE_9)
        return 0x31 + (scanCode - SDL_SCANCODE_1);
    // SDL numbers the 0 key after 9, so it sits outside the 1..9 run.
    if (scanCode == SDL_SCANCODE_0)
        return 0x30;
    return 0;
}

} // namespace

int VirtualKeyFromKey(int32_t keyCode, int scanCode, bool numLockOn)
{
    // The keypad lookup runs first, so Num Lock decides before the layout's key code does. A
    // letter whose key code lies outside a..z, as on a non-Latin layout, gets 0 from FromKeyCode
    // and falls through to its scan-code letter.
    if (int key = FromKeypad(keyCode, numLockOn))
        return key;
    if (int key = FromKeyCode(keyCode))
        return key;
    return FromPosition(scanCode);
}

} // namespace platform

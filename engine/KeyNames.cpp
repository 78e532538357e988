/*
 * Maps key codes 0..255 to display names through one 256-slot table, built by MakeNames on the
 * first KeyName call and kept in a function-local static. Every slot starts as "?" and named codes
 * overwrite theirs, so unnamed codes and out-of-range input both answer "?".
 */
#include "engine/KeyNames.h"

#include <array>
#include <cstddef>

namespace {

using NameTable = std::array<const char*, 256>;

NameTable MakeNames()
{
    NameTable names;
    // Filling first means any code not listed below answers "?" rather than an uninitialized
    // pointer.
    names.fill("?");
    names[0x01] = "Left Mouse Button";
    names[0x02] = "Right Mouse Button";
    names[0x04] = "Middle Mouse Button";
    names[0x08] = "Backspace";
    names[0x09] = "Tab";
    names[0x0D] = "Enter";
    names[0x10] = "Shift";
    names[0x11] = "Ctrl";
    names[0x12] = "Alt";
    names[0x13] = "Pause";
    names[0x14] = "Caps Lock";
    names[0x1B] = "Escape";
    names[0x20] = "Space";
    names[0x21] = "Page Up";
    names[0x22] = "Page Down";
    names[0x23] = "End";
    names[0x24] = "Home";
    names[0x25] = "Left Arrow";
    names[0x26] = "Up Arrow";
    names[0x27] = "Right Arrow";
    names[0x28] = "Down Arrow";
    names[0x2D] = "Insert";
    names[0x2E] = "Delete";
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Digit and letter codes run consecutively, so loops place them by offset: 0x30 + 7 is "7" and
    // 0x41 + 2 is "C".
    for (int i = 0; i < 10; ++i)
        names[0x30 + i] = kDigits[i];
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                           "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                           "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 26; ++i)
        names[0x41 + i] = kLetters[i];
    names[0x5B] = "Left Win";
    names[0x5C] = "Right Win";
    names[0x5D] = "Application";
    static const char* const kNumPad[] = {"NumPad 0", "NumPad 1", "NumPad 2", "NumPad 3",
                                          "NumPad 4", "NumPad 5", "NumPad 6", "NumPad 7",
                                          "NumPad 8", "NumPad 9"};
    // Same offset scheme: 0x60 + 3 is "NumPad 3".
    for (int i = 0; i < 10; ++i)
        names[0x60 + i] = kNumPad[i];
    names[0x6A] = "Multiply";
    names[0x6B] = "Add";
    names[0x6D] = "Subtract";
    names[0x6E] = "Decimal";
    names[0x6F] = "Divide";
    static const char* const kFunction[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                            "F7", "F8", "F9", "F10", "F11", "F12"};
    // Twelve names fill codes 0x70 through 0x7B.
    for (int i = 0; i < 12; ++i)
        names[0x70 + i] = kFunction[i];
    names[0x90] = "Num Lock";
    names[0x91] = "Scroll Lock";
    names[0xBA] = "Semicolon";
    names[0xBB] = "Equals";
    names[0xBC] = "Comma";
    names[0xBD] = "Minus";
    names[0xBE] = "Period";
    names[0xBF] = "Slash";
    names[0xC0] = "Grave";
    names[0xDB] = "Left bracket";
    names[0xDC] = "Backslash";
    names[0xDD] = "Right bracket";
    names[0xDE] = "Apostrophe";
    return names;
}

} // namespace

const char* KeyName(int key)
{
    // The language initializes this static once, even on concurrent first calls; the names are
    // string literals that live for the whole program.
    static const NameTable names = MakeNames();
    // Checked before indexing because the array has exactly 256 slots; -1 or 256 would read
    // outside it.
    if (key < 0 || key > 255)
        return "?";
    return names[static_cast<std::size_t>(key)];
}

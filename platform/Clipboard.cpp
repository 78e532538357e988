/*
 * Reads and writes clipboard text through SDL, and refuses while SDL's video subsystem is not
 * initialised.
 */
#include "platform/Clipboard.h"

#include <SDL2/SDL.h>

namespace platform {

bool ReadClipboardText(std::string& text)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return false;
    char* clipboard = SDL_GetClipboardText();
    if (!clipboard)
        return false;
    // The text is copied before SDL's buffer is freed, and an empty clipboard reads as false.
    text = clipboard;
    SDL_free(clipboard);
    return !text.empty();
}

bool WriteClipboardText(const std::string& text)
{
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace platform

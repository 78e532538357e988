#include "platform/Cursor.h"

#include <SDL2/SDL.h>

namespace platform {

Cursor* Cursor::Arrow()
{
    // Never freed: it may be current until the window system ends.
    static Cursor* arrow = new Cursor(SDL_SYSTEM_CURSOR_ARROW);
    return arrow;
}

Cursor::Cursor(int systemShape) : systemShape_(systemShape) {}

Cursor::~Cursor()
{
    if (cursor_)
        SDL_FreeCursor(cursor_);
}

void Cursor::Apply()
{
    if (!made_ && SDL_WasInit(SDL_INIT_VIDEO)) {
        made_ = true;
        cursor_ = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(systemShape_));
    }
    if (cursor_)
        SDL_SetCursor(cursor_);
}

} // namespace platform

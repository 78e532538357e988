#include "platform/VideoSystem.h"

#include <SDL2/SDL.h>

namespace platform {

bool StartVideo(std::string* error)
{
    static bool started = false;
    if (started)
        return true;
    // Closing the last window must not end the program by itself: the window
    // procedure decides (the application may refuse to close).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Full screen is a desktop-sized window; losing focus must not minimise it
    // behind the application's back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The first click on an inactive window is a click, as players expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    // Every window is made for OpenGL. Loading the library once here keeps it
    // loaded while windows come and go, instead of loading and unloading the
    // driver with each window.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        if (error)
            *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Windows are made for the graphics device's OpenGL 3.3 core context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    started = true;
    return true;
}

} // namespace platform

/*
 * Gives the process one clock, a function-local static whose time and sleeps come from SDL's
 * timer.
 */
#include "platform/Clock.h"

#include <SDL2/SDL_timer.h>

namespace platform {
namespace {

class SdlClock final : public Clock {
public:
    uint32_t Milliseconds() override { return SDL_GetTicks(); }
    void Sleep(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
};

} // namespace

Clock& SystemClock()
{
    static SdlClock clock;
    return clock;
}

} // namespace platform

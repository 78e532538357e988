/*
 * Runs the engine's lifetime. System_Initiate logs the system, creates a hidden window, starts
 * graphics and then sound, and resets the clock. System_Start, which needs that window and a frame
 * function, pumps messages and times frames, calling the frame and render callbacks.
 * System_Shutdown releases sound, graphics and the window. The focus and activation handlers track
 * active_ and can schedule a return to full screen, which the loop carries out.
 */
#include "engine/Engine_Impl.h"

#include "engine/AdaptiveDelay.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/EventSource.h"
#include "platform/SystemServices.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowMessage.h"

#include <ctime>

namespace {

// Frames that took longer than this are counted as one short step, so that a
// stall (loading, a dragged window) does not make the scene jump.
constexpr float kLongestDelta = 0.2f;
// The step used for a stalled frame when no fixed delta is set: 10 ms.
constexpr float kStallDelta = 0.01f;

} // namespace

bool Engine_Impl::System_Initiate()
{
    System_Log("Engine Started..\n");
    System_Log("Engine version: %X.%X", 1, 0x80);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills local itself rather than a shared static buffer.
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900.
    System_Log("Date: %02d.%02d.%d, %02d:%02d:%02d\n", local.tm_mday, local.tm_mon + 1,
               local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    System_Log("Application: %s", title_.c_str());
    const platform::SystemDescription system = platform::DescribeSystem();
    System_Log("OS: %s %s", system.osName.c_str(), system.osRelease.c_str());
    System_Log("Memory: %lluK total, %lluK free\n",
               static_cast<unsigned long long>(system.totalMemoryKiB),
               static_cast<unsigned long long>(system.freeMemoryKiB));

    const platform::DisplayMode desktop = platform::GetDesktopMode();
    // Centres the window on the desktop: a 1920x1080 desktop with an 800x600 screen gives (560,
    // 240).
    windowedRect_ = {(desktop.width - screenWidth_) / 2, (desktop.height - screenHeight_) / 2,
                     screenWidth_, screenHeight_};
    fullScreenRect_ = {0, 0, screenWidth_, screenHeight_};
    if (parentWindow_) {
        // The window system here cannot embed a window in another program's
        // window; the child mode keeps its placement and its windowed mode.
        windowedRect_ = {0, 0, screenWidth_, screenHeight_};
        windowed_ = true;
    }

    platform::WindowSettings settings;
    settings.title = title_;
    settings.x = windowedRect_.x;
    settings.y = windowedRect_.y;
    settings.width = screenWidth_;
    settings.height = screenHeight_;
    settings.fullScreen = !windowed_;
    // The window is created hidden and shown only after it has been painted black.
    settings.visible = false;
    settings.procedure = &ownProcedure_;
    std::unique_ptr<platform::Window> window = platform::Window::Create(settings);
    if (!window) {
        System_PostError("Can't create window");
        return false;
    }
    System_AdoptWindow(std::move(window));

    PaintWindowBlack(window_.get());
    window_->Show();
    // A seed of 0 makes Random_Seed take the clock's milliseconds.
    Random_Seed(0);
    System_UpdatePowerStatus();
    Input_Init();
    if (!Gfx_Init()) {
        // Shutdown also runs Sound_Done and Gfx_Done here, even though graphics failed to start.
        System_Shutdown();
        return false;
    }
    // Without its sound library the engine runs silent; Sound_Init has
    // posted why.
    Sound_Init();
    PaintWindowBlack(window_.get());
    System_Log("Init done.\n");
    // The clock is reset last, so the time spent starting up is not counted in the first frame's
    // delta.
    System_ResetClock();
    return true;
}

void Engine_Impl::System_ResetClock()
{
    time_ = 0.0f;
    frameStart_ = clock_->Milliseconds();
    fpsWindowStart_ = frameStart_;
    elapsed_ = 0;
    frameCounter_ = 0;
    fps_ = 0;
    loopDepth_ = 0;
}

void Engine_Impl::System_Shutdown()
{
    System_Log("\nFinishing..");
    Resource_EndSearch();
    Input_ClearQueue();
    Sound_Done();
    Gfx_Done();
    window_.reset();
    System_Log("The End.");
}

void Engine_Impl::Dispatch(const platform::WindowMessage& message)
{
    // The modifiers are stored before delivery, so events built while this message is handled
    // carry its modifier keys.
    messageModifiers_ = message.modifiers;
    if (message.window)
        message.window->Deliver(message);
}

bool Engine_Impl::System_Start()
{
    if (!window_) {
        System_PostError("System_Start: System_Initiate wasn't called");
        return false;
    }
    if (!frameFunc_) {
        System_PostError("System_Start: No frame function defined");
        return false;
    }
    // loopDepth_ counts nested System_Start calls. active_ is cleared only when the outermost one
    // returns.
    ++loopDepth_;
    active_ = true;

    for (;;) {
        // A termination signal ends the loop like a quit message.
        platform::MarkLoopAlive();
        if (platform::TerminationRequested()) {
            platform::AcknowledgeTermination();
            break;
        }
        // In child mode no messages are polled here, and each call runs at most one frame.
        if (!parentWindow_) {
            platform::WindowMessage message;
            // Pending messages are dispatched one per pass, and continue restarts the pass, so all
            // of them are handled before a frame runs.
            if (events_->Poll(message)) {
                if (message.type == platform::MessageType::Quit)
                    break;
                Dispatch(message);
                continue;
            }
        }
        Input_UpdateMouseOver();

        // While inactive and not allowed to run in the background, the loop idles in 1 ms sleeps.
        if (!active_ && !dontSuspend_) {
            clock_->Sleep(1);
            continue;
        }

        uint32_t now;
        // Spins until the millisecond clock ticks, so elapsed_ and delta_ are never 0.
        do {
            now = clock_->Milliseconds();
        } while (now == frameStart_);
        elapsed_ = now - frameStart_;

        // A frame runs once fixedDelta_ plus extraDelay_ ms have passed, and with both at 0 it
        // runs on every tick. With fixedDelta_ at 16 and 12 ms elapsed, no frame runs; since 12 +
        // 3 < 16, the loop sleeps.
        if (elapsed_ >= fixedDelta_ + extraDelay_) {
            delta_ = elapsed_ / 1000.0f;
            if (delta_ > kLongestDelta)
                delta_ = fixedDelta_ ? fixedDelta_ / 1000.0f : kStallDelta;
            time_ += delta_;

            frameStart_ = clock_->Milliseconds();
            // Every second, fps_ takes the count of frames and the power status is refreshed.
            if (frameStart_ - fpsWindowStart_ > 1000) {
                fps_ = frameCounter_;
                frameCounter_ = 0;
                fpsWindowStart_ = frameStart_;
                System_UpdatePowerStatus();
            } else {
                ++frameCounter_;
            }

            // The frame function may clear itself; with none left the loop ends.
            Engine_Callback frame = frameFunc_;
            if (!frame || frame())
                break;
            if (renderFunc_)
                renderFunc_();
            // extraDelay_ is recomputed from how long the frame and render calls took.
            if (adaptiveDelay_)
                extraDelay_ = AdaptiveDelay(clock_->Milliseconds() - frameStart_,
                                            smoothedFrameMs_, fixedDelta_);
            if (parentWindow_)
                break; // child mode: one frame per call
            // The input state covers one frame and is cleared only after the frame has read it.
            Input_ClearQueue();
        } else if (fixedDelta_ && elapsed_ + 3 < fixedDelta_) {
            clock_->Sleep(1);
        }

        // System_HandleActivation sets this time, and -1 means that no return is scheduled.
        if (fullScreenReturnTime_ > 0.0f && Timer_GetTime() >= fullScreenReturnTime_) {
            System_ToggleFullscreen();
            fullScreenReturnTime_ = -1.0f;
        }
    }

    Input_ClearQueue();
    if (--loopDepth_ == 0)
        active_ = false;
    return true;
}

void Engine_Impl::System_FocusChange(bool active)
{
    active_ = active;
    if (active) {
        if (focusGainFunc_)
            focusGainFunc_();
    } else if (focusLostFunc_) {
        focusLostFunc_();
    }
}

void Engine_Impl::System_HandleActivation(bool active)
{
    // The focus callbacks run only when a graphics interface exists and the state actually
    // changes.
    if (Gfx_HasInterface() && active != active_)
        System_FocusChange(active);
    // With the return pending in windowed mode, reactivation schedules full screen one second
    // later; anything else cancels it.
    if (active) {
        // Back from the system's window switcher: full screen again a second
        // after the window is active.
        fullScreenReturnTime_ =
            fullScreenReturnPending_ && windowed_ ? Timer_GetTime() + 1.0f : -1.0f;
    } else {
        // Left again before that second passed: out of the way.
        if (fullScreenReturnPending_ && windowed_ && fullScreenReturnTime_ > 0.0f && window_)
            window_->Minimise();
        fullScreenReturnTime_ = -1.0f;
    }
}

bool Engine_Impl::System_ToggleFullscreen()
{
    // An explicit toggle cancels any scheduled return before it runs.
    fullScreenReturnTime_ = -1.0f;
    fullScreenReturnPending_ = false;
    // beforeToggleFunc_ can refuse, leaving the mode unchanged and returning false.
    if (beforeToggleFunc_ && !beforeToggleFunc_())
        return false;
    System_SetStateBool(ENGINE_WINDOWED, !windowed_);
    if (afterToggleFunc_)
        afterToggleFunc_();
    return true;
}

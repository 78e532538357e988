// The application's full-screen switching, screen scale, cursor modes and
// system messages.

#include "framework/Application.h"

#include "engine/Engine_Impl.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Log.h"
#include "framework/SystemMessage.h"
#include "framework/widgets/Cursor.h"
#include "platform/Cursor.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "render/Animation.h"
#include "render/RenderContext.h"

namespace wf {

// --- Full screen ------------------------------------------------------------

bool Application::IsFullScreen() const
{
    // Full screen is read as the opposite of the engine's windowed state, so engine_ must be
    // non-null whenever this is called.
    return !engine_->System_GetStateBool(ENGINE_WINDOWED);
}

void Application::SetFullScreen(bool fullScreen)
{
    // Asking for the current mode returns early, so the scale is only recomputed on a real switch.
    if (IsFullScreen() == fullScreen)
        return;
    PH_LOG(ph::kLogInfo) << "Trying switch fullscreen mode " << (fullScreen ? 1 : 0);
    // Going full screen is always allowed. Going windowed needs kWindowedNotAllowed to be clear,
    // and ForceFullScreenIfNeeded decides that bit.
    if (fullScreen || IsWindowedAllowed()) {
        // Scaling is turned on at the first real switch, and nothing in this file clears it. From
        // then on drawing and mouse positions follow scale_.
        flagsWord_ |= kScalingFlag;
        engine_->System_SetStateBool(ENGINE_WINDOWED, !fullScreen);
        // The engine has no settings file here: nothing is stored.
        engine_->Ini_SetInt("SYSTEM", "Windowed", fullScreen ? 0 : 1);
        const float width = static_cast<float>(engine_->System_GetStateInt(ENGINE_SCREENWIDTH));
        const float height = static_cast<float>(engine_->System_GetStateInt(ENGINE_SCREENHEIGHT));
        // The scale maps design size to screen size per axis. For example, an 800x600 design on a
        // 1920x1080 screen gives 2.4 by 1.8. A zero or negative design size falls back to 1 on
        // that axis.
        scale_ = ph::Vector<float>(designWidth_ > 0 ? width / designWidth_ : 1.0f,
                                   designHeight_ > 0 ? height / designHeight_ : 1.0f);
        if (pr::RenderContext* context = pr::RenderContext::Instance())
            context->SetScale(scale_);
    } else {
        PH_LOG(ph::kLogInfo) << "Cannot switch to windowed.";
        ShowSystemMessage(Text("WARNING"), Text("CANNOT_SWITCH_WINDOWED"));
    }
    PH_LOG(ph::kLogInfo) << "Switch fullscreen mode complete " << (fullScreen ? 1 : 0);
}

void Application::ForceFullScreenIfNeeded()
{
    // This bit is set while the forced switch below runs, so a nested call returns at once.
    if (flags_ & kForcingFullScreen)
        return;

    // The window with its frame must fit the desktop; a desktop of exactly
    // that size does not count as fitting.
    const platform::WindowFrame frame = platform::GetWindowFrame();
    // For example, with an 800-wide design and 8-pixel borders, an 816-wide desktop is too narrow
    // and an 817-wide one fits. The check is skipped while the desktop size is still 0.
    const bool tooNarrow =
        desktopWidth_ > 0 && desktopWidth_ <= designWidth_ + 2 * frame.borderWidth;
    const bool tooLow = desktopHeight_ > 0 &&
                        desktopHeight_ <= designHeight_ + 2 * (frame.borderHeight + frame.captionHeight);
    if (tooNarrow || tooLow)
        flags_ |= kWindowedNotAllowed;
    else
        flags_ &= ~kWindowedNotAllowed;

    // The windowed-allowed bit above is refreshed even when nothing is forced, which happens when
    // windowed fits or the game already runs full screen.
    if (IsWindowedAllowed() || IsFullScreen())
        return;
    PH_LOG(ph::kLogInfo) << "Forcing fullscreen mode.";
    flags_ |= kForcingFullScreen;
    // Always the system box: nothing else can show a message this early.
    DisplaySystemMessage(Text("WARNING"), Text("FORCING_FULLSCREEN"));
    SetFullScreen(true);
    flags_ &= ~kForcingFullScreen;
}

bool Application::ReportCannotSwitchWindowed()
{
    ph::AutoreleasePool pool;
    // Only full screen with windowed mode disallowed refuses the toggle. In every other state
    // Alt+Enter may proceed.
    if (IsFullScreen() && !IsWindowedAllowed()) {
        ShowSystemMessage(Text("WARNING"), Text("CANNOT_SWITCH_WINDOWED"));
        return false;
    }
    return true;
}

void Application::SaveWindowedSetting()
{
    // Writes 1 when windowed and 0 when full screen.
    engine_->Ini_SetInt("SYSTEM", "Windowed",
                        engine_->System_GetStateBool(ENGINE_WINDOWED) ? 1 : 0);
}

void Application::ShowSystemMessage(const ph::string& caption, const ph::string& text)
{
    DisplaySystemMessage(caption, text);
}

int Application::GetCurrentScreenWidth() const
{
    return engine_->System_GetStateInt(ENGINE_SCREENWIDTH);
}

int Application::GetCurrentScreenHeight() const
{
    return engine_->System_GetStateInt(ENGINE_SCREENHEIGHT);
}

void Application::Minimize()
{
    // Without a window nothing happens.
    if (platform::Window* window = engine_->System_GetStateHwnd(ENGINE_HWND))
        window->Minimise();
}

// --- Cursor -----------------------------------------------------------------

platform::Cursor* Application::CursorSystemCursor() const
{
    return cursor_ ? cursor_->GetSystemCursor() : nullptr;
}

void Application::UpdateCursorAnimation(float dt)
{
    if (cursor_) {
        if (pr::Animation* animation = cursor_->GetAnimation())
            animation->Update(dt);
    }
}

void Application::DrawCursor()
{
    // cursor_ may be null here and is passed on as is, together with the mouse position in design
    // coordinates.
    Cursor::Draw(cursorDisplayMode_, cursor_.Get(), mousePosition_.x, mousePosition_.y);
}

void Application::SetSystemCursorToArrow()
{
    engine_->Input_SetSystemCursor(platform::Cursor::Arrow());
}

void Application::RefreshSystemCursor()
{
    Engine_Impl* engine = Engine_Impl::Instance();
    platform::Window* window = engine_->System_GetStateHwnd(ENGINE_HWND);
    // The engine is told whether the mouse is over the client area, so the chosen cursor shows at
    // once.
    if (engine && window)
        engine->Input_ApplyCursor(window->IsMouseOverClient());
}

void Application::ApplyCursorDisplayMode(int mode)
{
    // The hidden and sprite modes hide the system mouse; the sprite mode first resets it to the
    // arrow. The two arrow modes show the arrow. The system mode shows the cursor's own system
    // cursor, or the arrow when it has none. Any other value changes nothing.
    switch (mode) {
    case kCursorHidden:
        engine_->System_SetStateBool(ENGINE_HIDEMOUSE, true);
        break;
    case kCursorSprite:
        SetSystemCursorToArrow();
        engine_->System_SetStateBool(ENGINE_HIDEMOUSE, true);
        break;
    case kCursorArrow:
    case kCursorArrowWithSprite:
        SetSystemCursorToArrow();
        engine_->System_SetStateBool(ENGINE_HIDEMOUSE, false);
        break;
    case kCursorSystem:
        if (platform::Cursor* own = CursorSystemCursor())
            engine_->Input_SetSystemCursor(own);
        else
            SetSystemCursorToArrow();
        engine_->System_SetStateBool(ENGINE_HIDEMOUSE, false);
        break;
    default:
        break;
    }
}

void Application::SetCursorDisplayMode(int mode)
{
    // The same mode returns early and skips the engine calls.
    if (mode == cursorDisplayMode_)
        return;
    // The mode is stored before it is applied, so an unknown value is kept even though
    // ApplyCursorDisplayMode ignores it.
    cursorDisplayMode_ = static_cast<ECursorDisplayMode>(mode);
    ApplyCursorDisplayMode(mode);
    RefreshSystemCursor();
}

void Application::SetCursor(Cursor* cursor)
{
    if (cursor == cursor_.Get())
        return;
    cursor_ = cursor;
    // Read after cursor_ changes, so it belongs to the new cursor.
    platform::Cursor* own = CursorSystemCursor();
    // In modes 0 and 1 the hidden mouse keeps the arrow out of sight.
    if (own && cursorDisplayMode_ == kCursorSystem)
        engine_->Input_SetSystemCursor(own);
    else
        SetSystemCursorToArrow();
    RefreshSystemCursor();
}

void Application::SetCursorVisible(bool visible)
{
    if (visible)
        flags_ |= kCursorVisible;
    else
        flags_ &= ~kCursorVisible;
}

void Application::autohideCursor()
{
    // When the cursor is already hidden the flag stays clear, so RestoreAutohiddenCursor will
    // leave the mode alone.
    if (cursorDisplayMode_ == kCursorHidden)
        return;
    flags_ |= kCursorAutohidden;
    // The current mode is saved for RestoreAutohiddenCursor. The system cursor choice itself is
    // kept and only hidden.
    savedCursorDisplayMode_ = cursorDisplayMode_;
    cursorDisplayMode_ = kCursorHidden;
    engine_->System_SetStateBool(ENGINE_HIDEMOUSE, true);
    RefreshSystemCursor();
    PH_LOG(ph::kLogInfo) << "Autohiding cursor";
}

void Application::RestoreAutohiddenCursor()
{
    if (!(flags_ & kCursorAutohidden))
        return;
    PH_LOG(ph::kLogInfo) << "restoring cursor";
    // SetCursorDisplayMode re-runs ApplyCursorDisplayMode and refreshes the system cursor. The
    // autohidden flag is cleared only afterwards.
    SetCursorDisplayMode(savedCursorDisplayMode_);
    flags_ &= ~kCursorAutohidden;
}

void Application::SetMousePos(float x, float y)
{
    // The values go to the engine unscaled, so they are window pixels, not design coordinates.
    engine_->Input_SetMousePos(x, y);
}

} // namespace wf

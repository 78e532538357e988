/*
 * Turns platform input messages into engine events and keeps the input state of one frame. keys_
 * gets bit 1 for a press and bit 2 for a release in this frame. lastKey_, lastChar_ and wheel_
 * summarise the frame, and queue_ holds the events, which Input_GetEvent reads from queueHead_.
 * Input_ClearQueue wipes all of this after each frame of the loop. Only move events change the
 * tracked mouse position, and button events switch mouse capture on and off.
 */
#include "engine/Engine_Impl.h"

#include "engine/KeyNames.h"
#include "foundation/NumberConversion.h"
#include "platform/EventSource.h"
#include "platform/WindowMessage.h"

#include <algorithm>
#include <cstring>

namespace {

// Scripts pass key codes straight through: anything outside the tables
// reads as "not down".
bool IsKeyCode(int32_t key)
{
    return key >= 0 && key < 256;
}

// Platform modifier bits that have no engine flag here are dropped.
int32_t ModifierFlags(uint32_t modifiers)
{
    int32_t flags = 0;
    if (modifiers & platform::kModShift)
        flags |= ENGINE_INPUT_SHIFT;
    if (modifiers & platform::kModCtrl)
        flags |= ENGINE_INPUT_CTRL;
    if (modifiers & platform::kModAlt)
        flags |= ENGINE_INPUT_ALT;
    if (modifiers & platform::kModCapsLock)
        flags |= ENGINE_INPUT_CAPSLOCK;
    if (modifiers & platform::kModScrollLock)
        flags |= ENGINE_INPUT_SCROLLLOCK;
    if (modifiers & platform::kModNumLock)
        flags |= ENGINE_INPUT_NUMLOCK;
    return flags;
}

} // namespace

void Engine_Impl::Input_Init()
{
    if (window_) {
        int x = 0, y = 0;
        window_->GetCursorPosition(x, y);
        mouseX_ = static_cast<float>(x);
        mouseY_ = static_cast<float>(y);
    }
    // The frame starts with no key marked as pressed or released.
    std::memset(keys_, 0, sizeof(keys_));
}

void Engine_Impl::Input_BuildEvent(int key, int type, int scanCode, int flags, int x, int y,
                                   int chr)
{
    Engine_InputEvent event{};
    event.type = type;
    event.key = key;
    switch (type) {
    case ENGINE_INPUT_KEYDOWN:
        // Auto-repeat queues events but is not a fresh press.
        if (!(flags & ENGINE_INPUT_REPEAT) && IsKeyCode(key))
            keys_[key] |= 1;
        event.chr = chr;
        break;
    case ENGINE_INPUT_KEYUP:
        if (IsKeyCode(key))
            keys_[key] |= 2;
        event.chr = chr;
        break;
    // The wheel amount arrives in key. It moves to wheel, and key becomes 0 so that the event does
    // not read as a key.
    case ENGINE_INPUT_MOUSEWHEEL:
        event.key = 0;
        event.wheel = key;
        break;
    // Capture keeps button messages coming after the pointer leaves the window, and captured_
    // makes Input_UpdateMouseOver report the mouse as over it.
    case ENGINE_INPUT_MBUTTONDOWN:
        if (IsKeyCode(key))
            keys_[key] |= 1;
        if (window_)
            window_->SetMouseCapture(true);
        captured_ = true;
        break;
    case ENGINE_INPUT_MBUTTONUP:
        if (IsKeyCode(key))
            keys_[key] |= 2;
        if (window_)
            window_->SetMouseCapture(false);
        // The hidden cursor stays where the game last saw it.
        if (hideMouse_)
            Input_SetMousePos(mouseX_, mouseY_);
        // The release is reported at the tracked position, not at the message's own coordinates.
        x = static_cast<int>(mouseX_);
        y = static_cast<int>(mouseY_);
        captured_ = false;
        break;
    default:
        break;
    }
    // The modifiers are those of the message being dispatched, which Dispatch records before
    // delivering it.
    event.flags = flags | ModifierFlags(messageModifiers_);

    // An x of -1 means the event carries no position, so the tracked one is used. Other positions
    // are clamped to the screen: on an 800-wide screen an x of 900 becomes 799. The max with 0
    // keeps the range valid when the size is 0.
    if (x == -1) {
        event.x = mouseX_;
        event.y = mouseY_;
    } else {
        event.x = static_cast<float>(std::clamp(x, 0, std::max(screenWidth_ - 1, 0)));
        event.y = static_cast<float>(std::clamp(y, 0, std::max(screenHeight_ - 1, 0)));
    }
    (void)scanCode; // the character came with the message already

    queue_.push_back(event);

    // For a mouse button, chr stays 0 from the zeroed event.
    if (type == ENGINE_INPUT_KEYDOWN || type == ENGINE_INPUT_MBUTTONDOWN) {
        lastKey_ = event.key;
        lastChar_ = event.chr;
    } else if (type == ENGINE_INPUT_MOUSEMOVE) {
        // The clamped position becomes the tracked one.
        mouseX_ = event.x;
        mouseY_ = event.y;
    } else if (type == ENGINE_INPUT_MOUSEWHEEL) {
        wheel_ += event.wheel;
    }
}

void Engine_Impl::Input_UpdateMouseOver()
{
    mouseOver_ = captured_ || (window_ && window_->IsMouseOverClient());
}

void Engine_Impl::Input_ClearQueue()
{
    std::memset(keys_, 0, sizeof(keys_));
    queue_.clear(); // keeps its storage for the next frame
    // The read index goes back to the start together with the emptied queue.
    queueHead_ = 0;
    lastKey_ = 0;
    lastChar_ = 0;
    wheel_ = 0;
}

void Engine_Impl::Input_ApplyCursor(bool overClientArea)
{
    if (!window_)
        return;
    // The cursor is hidden only when the window is active, the pointer is over its client area and
    // hideMouse_ is set. In every other case the system cursor is restored and shown.
    if (active_ && overClientArea && hideMouse_) {
        window_->SetCursorVisible(false);
    } else {
        window_->SetCursor(systemCursor_);
        window_->SetCursorVisible(true);
    }
}

void Engine_Impl::Input_GetMousePos(float* x, float* y)
{
    if (x)
        *x = mouseX_;
    if (y)
        *y = mouseY_;
}

void Engine_Impl::Input_SetMousePos(float x, float y)
{
    // The tracked position follows with the pointer-move message this makes.
    // A position that is no number (NaN, the infinities) gives 0.
    if (window_)
        window_->WarpCursor(ph::TruncateToInt32(x), ph::TruncateToInt32(y));
}

int32_t Engine_Impl::Input_GetMouseWheel()
{
    return wheel_;
}

bool Engine_Impl::Input_IsMouseOver()
{
    return mouseOver_;
}

bool Engine_Impl::Input_KeyDown(int32_t key)
{
    return IsKeyCode(key) && (keys_[key] & 1) != 0;
}

bool Engine_Impl::Input_KeyUp(int32_t key)
{
    return IsKeyCode(key) && (keys_[key] & 2) != 0;
}

bool Engine_Impl::Input_GetKeyState(int32_t key)
{
    // Input_KeyDown reports a press within this frame. This instead asks the event source whether
    // the key is held right now.
    return IsKeyCode(key) && events_->IsKeyHeld(key);
}

const char* Engine_Impl::Input_GetKeyName(int32_t key)
{
    return KeyName(key);
}

int32_t Engine_Impl::Input_GetKey()
{
    return lastKey_;
}

int32_t Engine_Impl::Input_GetChar()
{
    return lastChar_;
}

bool Engine_Impl::Input_GetEvent(Engine_InputEvent* event)
{
    // Events come out in arrival order. Events left unread are dropped when Input_ClearQueue runs
    // at the end of the frame.
    if (!event || queueHead_ >= queue_.size())
        return false;
    *event = queue_[queueHead_++];
    // Once the last event is taken, the queue is emptied so that its reading restarts at 0.
    if (queueHead_ == queue_.size()) {
        queue_.clear();
        queueHead_ = 0;
    }
    return true;
}

void Engine_Impl::Input_SetSystemCursor(platform::Cursor* cursor)
{
    // The cursor takes effect at the next Input_ApplyCursor call.
    systemCursor_ = cursor;
}

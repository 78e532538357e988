/*
 * Turns each platform window message into an engine call or a queued engine input event, and drops
 * every message while no engine exists. Key presses first pass through HandleSwitcherKey, which
 * may leave full screen and swallow the key, and then through KeyDownEvent, which queues them.
 * Both Close and Alt+F4 end the main loop by posting quit to the engine's event source. The last
 * queued pointer position is kept between calls so that repeated moves are dropped.
 */
#include "framework/ApplicationWindowProcedure.h"

#include "engine/Engine_Impl.h"
#include "foundation/Log.h"
#include "framework/ApplicationBase.h"
#include "platform/EventSource.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

using platform::MessageType;

namespace wf {

void ApplicationWindowProcedure::HandleMessage(platform::Window& window,
                                               const platform::WindowMessage& message)
{
    PH_LOG(ph::kLogInfo) << "########################  " << static_cast<int>(message.type);
    Engine_Impl* engine = Engine_Impl::Instance();
    // Messages that arrive before the engine exists or after it is gone are dropped, and every
    // engine call below relies on this check.
    if (!engine)
        return;

    switch (message.type) {
    case MessageType::Size:
        // A minimised window's size is not passed on, and before graphics start there is nothing
        // to resize.
        if (engine->Gfx_HasInterface() && !window.IsMinimised())
            engine->Gfx_Resize(message.width, message.height);
        break;

    case MessageType::Activate:
        // A window activated while minimised still counts as inactive for the engine.
        engine->System_HandleActivation(message.active && !message.minimised);
        break;

    case MessageType::Paint:
        engine->System_PaintWindow(window);
        break;

    case MessageType::SetCursor:
        engine->Input_ApplyCursorAt(window, message.x, message.y);
        break;

    case MessageType::KeyDown:
        // Tab with Alt or a Windows key while full screen is consumed here and never queued as a
        // key press.
        if (HandleSwitcherKey(message))
            break;
        // The system keys belong to the desktop.
        if (message.key == ENGINE_KEY_LWIN || message.key == ENGINE_KEY_RWIN)
            break;
        KeyDownEvent(message);
        break;

    case MessageType::KeyUp:
    case MessageType::SystemKeyUp:
        engine->Input_BuildEvent(message.key, ENGINE_INPUT_KEYUP, message.scanCode, 0, -1, -1,
                                 message.character);
        break;

    case MessageType::SystemKeyDown:
        if (HandleSwitcherKey(message))
            break;
        if (message.key == ENGINE_KEY_F4) {
            // Alt+F4 ends the game without asking the scripts.
            engine->System_GetEventSource().PostQuit();
            Close();
        } else if (message.key == ENGINE_KEY_ENTER) {
            engine->System_ToggleFullscreen();
        } else if (message.key != ENGINE_KEY_TAB) {
            KeyDownEvent(message);
        }
        break;

    case MessageType::Close:
        Close();
        break;

    case MessageType::MouseMove:
        // The first move always passes, since the stored position starts at INT_MIN.
        if (message.x == lastMouseX_ && message.y == lastMouseY_)
            break;
        engine->Input_BuildEvent(0, ENGINE_INPUT_MOUSEMOVE, 0, 0, message.x, message.y);
        lastMouseX_ = message.x;
        lastMouseY_ = message.y;
        break;

    case MessageType::ButtonDown:
        window.TakeFocus();
        engine->Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONDOWN, 0, 0, message.x,
                                 message.y);
        break;

    case MessageType::ButtonDoubleClick:
        // A double click is queued as a second button press flagged as a repeat.
        engine->Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONDOWN, 0, ENGINE_INPUT_REPEAT,
                                 message.x, message.y);
        break;

    case MessageType::ButtonUp:
        engine->Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONUP, 0, 0, message.x, message.y);
        break;

    case MessageType::MouseWheel:
        // The wheel step count travels in the event's key slot.
        engine->Input_BuildEvent(message.wheelSteps, ENGINE_INPUT_MOUSEWHEEL, 0, 0, message.x,
                                 message.y);
        break;

    case MessageType::Quit:
        break;
    }
}

bool ApplicationWindowProcedure::HandleSwitcherKey(const platform::WindowMessage& message)
{
    Engine_Impl* engine = Engine_Impl::Instance();
    // Reached only from HandleMessage after the engine was checked. When the window is windowed or
    // inactive, Tab goes down the normal key path.
    if (!engine->System_IsActive() || message.key != ENGINE_KEY_TAB ||
        engine->System_GetStateBool(ENGINE_WINDOWED))
        return false;
    platform::EventSource& events = engine->System_GetEventSource();
    const bool systemKeyHeld =
        events.IsKeyHeld(ENGINE_KEY_LWIN) || events.IsKeyHeld(ENGINE_KEY_RWIN);
    const bool altHeld = (message.modifiers & platform::kModAlt) != 0;
    if (!systemKeyHeld && !altHeld)
        return false;
    // The window holds the keyboard only while full screen: once windowed,
    // the player's next press reaches the desktop's switcher.
    if (engine->System_ToggleFullscreen())
        engine->System_SetFullScreenReturnPending(true);
    // The key is taken even when the toggle reports false; in that case no return to full screen
    // is scheduled.
    return true;
}

void ApplicationWindowProcedure::KeyDownEvent(const platform::WindowMessage& message)
{
    Engine_Impl::Instance()->Input_BuildEvent(message.key, ENGINE_INPUT_KEYDOWN, message.scanCode,
                                              message.repeat ? ENGINE_INPUT_REPEAT : 0, -1, -1,
                                              message.character);
}

void ApplicationWindowProcedure::Close()
{
    // When CanExit refuses, the window stays open and the engine stays active.
    if (!application_.CanExit())
        return;
    Engine_Impl* engine = Engine_Impl::Instance();
    engine->System_SetActive(false);
    engine->System_GetEventSource().PostQuit();
}

} // namespace wf

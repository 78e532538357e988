/*
 * Turns each platform window message into an engine call. Size changes go to the graphics part,
 * activation and paint requests go to the engine's system methods, and keys, buttons, the wheel
 * and pointer moves become queued input events through Input_BuildEvent. System key presses carry
 * two commands: F4 closes and Enter toggles full screen. Both the close command and the window's
 * own close request go through CloseIfAllowed, which lets the exit callback refuse before the
 * engine is made inactive and a quit is posted. The two Engine_Impl helpers at the end do the
 * painting and cursor work that these messages ask for.
 */
#include "engine/EngineWindowProcedure.h"

#include "engine/Engine_Impl.h"
#include "platform/EventSource.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

using platform::MessageType;

void EngineWindowProcedure::HandleMessage(platform::Window& window,
                                          const platform::WindowMessage& message)
{
    switch (message.type) {
    case MessageType::Size:
        // A resize is passed on only once the device layer exists, and never while the window is
        // minimised.
        if (engine_.Gfx_HasInterface() && !window.IsMinimised())
            engine_.Gfx_Resize(message.width, message.height);
        break;

    case MessageType::Activate:
        // A minimised window counts as inactive even when the message says it is active.
        engine_.System_HandleActivation(message.active && !message.minimised);
        break;

    case MessageType::Paint:
        engine_.System_PaintWindow(window);
        break;

    case MessageType::SetCursor:
        engine_.Input_ApplyCursorAt(window, message.x, message.y);
        break;

    case MessageType::KeyDown:
        // The Windows keys belong to the desktop.
        if (message.key == ENGINE_KEY_LWIN || message.key == ENGINE_KEY_RWIN)
            break;
        // An x and y of -1 make the event take the tracked pointer position.
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_KEYDOWN, message.scanCode,
                                 message.repeat ? ENGINE_INPUT_REPEAT : 0, -1, -1,
                                 message.character);
        break;

    // Both kinds of key release produce the same key-up event.
    case MessageType::KeyUp:
    case MessageType::SystemKeyUp:
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_KEYUP, message.scanCode, 0, -1, -1,
                                 message.character);
        break;

    // F4 and Enter are used as commands and queue no event; any other system key is queued like a
    // plain key press.
    case MessageType::SystemKeyDown:
        if (message.key == ENGINE_KEY_F4) {
            CloseIfAllowed();
        } else if (message.key == ENGINE_KEY_ENTER) {
            engine_.System_ToggleFullscreen();
        } else {
            engine_.Input_BuildEvent(message.key, ENGINE_INPUT_KEYDOWN, message.scanCode,
                                     message.repeat ? ENGINE_INPUT_REPEAT : 0, -1, -1,
                                     message.character);
        }
        break;

    case MessageType::Close:
        CloseIfAllowed();
        break;

    case MessageType::MouseMove:
        engine_.Input_BuildEvent(0, ENGINE_INPUT_MOUSEMOVE, 0, 0, message.x, message.y);
        break;

    case MessageType::ButtonDown:
        // Focus is taken before the event is queued.
        window.TakeFocus();
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONDOWN, 0, 0, message.x, message.y);
        break;

    case MessageType::ButtonDoubleClick:
        // A double click is queued as a second button press marked with the repeat flag.
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONDOWN, 0, ENGINE_INPUT_REPEAT,
                                 message.x, message.y);
        break;

    case MessageType::ButtonUp:
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONUP, 0, 0, message.x, message.y);
        break;

    case MessageType::MouseWheel:
        // The wheel's step count travels in the key slot, as Input_BuildEvent expects for
        // ENGINE_INPUT_MOUSEWHEEL.
        engine_.Input_BuildEvent(message.wheelSteps, ENGINE_INPUT_MOUSEWHEEL, 0, 0, message.x,
                                 message.y);
        break;

    case MessageType::Quit:
        break;
    }
}

void EngineWindowProcedure::CloseIfAllowed()
{
    Engine_Callback exitFunc = engine_.System_GetStateFunc(ENGINE_EXITFUNC);
    // An exit callback that returns false keeps the window open; with no callback the close goes
    // ahead.
    if (exitFunc && !exitFunc())
        return;
    // The engine is marked inactive before the quit is posted.
    engine_.System_SetActive(false);
    engine_.System_GetEventSource().PostQuit();
}

void Engine_Impl::System_PaintWindow(platform::Window& window)
{
    if (Gfx_HasInterface() && Gfx_HasDevice()) {
        Engine_Callback render = System_GetStateFunc(ENGINE_RENDERFUNC);
        // The render callback runs only in windowed mode; with a device in full screen, nothing is
        // painted here.
        if (render && System_GetStateBool(ENGINE_WINDOWED))
            render();
    } else {
        PaintWindowBlack(&window);
    }
}

void Engine_Impl::Input_ApplyCursorAt(const platform::Window& window, int x, int y)
{
    int width = 0, height = 0;
    window.GetPictureSize(width, height);
    // The client-area test is half open: with a picture 800 pixels wide, x = 799 is inside and x =
    // 800 is outside.
    Input_ApplyCursor(x >= 0 && y >= 0 && x < width && y < height);
}

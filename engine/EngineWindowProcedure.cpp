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
        if (engine_.Gfx_HasInterface() && !window.IsMinimised())
            engine_.Gfx_Resize(message.width, message.height);
        break;

    case MessageType::Activate:
        engine_.System_HandleActivation(message.active && !message.minimised);
        break;

    case MessageType::Paint:
        if (engine_.Gfx_HasInterface() && engine_.Gfx_HasDevice()) {
            Engine_Callback render = engine_.System_GetStateFunc(ENGINE_RENDERFUNC);
            if (render && engine_.System_GetStateBool(ENGINE_WINDOWED))
                render();
        } else {
            PaintWindowBlack(&window);
        }
        break;

    case MessageType::SetCursor: {
        const platform::WindowRect area = window.GetClientArea();
        engine_.Input_ApplyCursor(message.x >= 0 && message.y >= 0 && message.x < area.width &&
                                  message.y < area.height);
        break;
    }

    case MessageType::KeyDown:
        // The Windows keys belong to the desktop.
        if (message.key == ENGINE_KEY_LWIN || message.key == ENGINE_KEY_RWIN)
            break;
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_KEYDOWN, message.scanCode,
                                 message.repeat ? ENGINE_INPUT_REPEAT : 0, -1, -1,
                                 message.character);
        break;

    case MessageType::KeyUp:
    case MessageType::SystemKeyUp:
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_KEYUP, message.scanCode, 0, -1, -1,
                                 message.character);
        break;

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
        window.TakeFocus();
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONDOWN, 0, 0, message.x, message.y);
        break;

    case MessageType::ButtonDoubleClick:
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONDOWN, 0, ENGINE_INPUT_REPEAT,
                                 message.x, message.y);
        break;

    case MessageType::ButtonUp:
        engine_.Input_BuildEvent(message.key, ENGINE_INPUT_MBUTTONUP, 0, 0, message.x, message.y);
        break;

    case MessageType::MouseWheel:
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
    if (exitFunc && !exitFunc())
        return;
    engine_.System_SetActive(false);
    engine_.System_GetEventSource().PostQuit();
}

/*
 * Converts engine input events into framework events, mapping the engine type and button code to
 * one event type and dividing the position by the screen scale.
 */
#include "framework/InputEvent.h"

#include "render/RenderContext.h"

namespace wf {

namespace {

// Before the application created the render context, the screen is unscaled.
ph::Vector<float> ScreenScale()
{
    const pr::RenderContext* context = pr::RenderContext::Instance();
    return context ? context->GetScale() : ph::Vector<float>(1.0f, 1.0f);
}

} // namespace

// The scale is read when the event is built, so an event made before the render context exists
// stays unscaled.
InputEvent::InputEvent(const Engine_InputEvent& event) : InputEvent(event, ScreenScale()) {}

InputEvent::InputEvent(const Engine_InputEvent& event, const ph::Vector<float>& scale)
    : position_(scale.x != 0 ? event.x / scale.x : event.x,
                scale.y != 0 ? event.y / scale.y : event.y),
      type_(TypeFromEngine(event)), wheel_(event.wheel), key_(event.key), character_(event.chr),
      flags_(event.flags)
{
}

int InputEvent::TypeFromEngine(const Engine_InputEvent& event)
{
    switch (event.type) {
    case ENGINE_INPUT_KEYDOWN:
        return kInputKeyDown;
    case ENGINE_INPUT_KEYUP:
        return kInputKeyUp;
    case ENGINE_INPUT_MBUTTONDOWN:
        // Only the left and right buttons have types of their own; any other button code is
        // reported as kInputOther.
        if (event.key == ENGINE_KEY_LBUTTON)
            return kInputLeftMouseDown;
        return event.key == ENGINE_KEY_RBUTTON ? kInputRightMouseDown : kInputOther;
    case ENGINE_INPUT_MBUTTONUP:
        if (event.key == ENGINE_KEY_LBUTTON)
            return kInputLeftMouseUp;
        return event.key == ENGINE_KEY_RBUTTON ? kInputRightMouseUp : kInputOther;
    case ENGINE_INPUT_MOUSEMOVE:
        return kInputMouseMove;
    case ENGINE_INPUT_MOUSEWHEEL:
        return kInputWheel;
    default:
        return kInputOther;
    }
}

} // namespace wf

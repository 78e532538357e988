#pragma once

#include "engine/Engine.h"
#include "foundation/RefCounter.h"
#include "foundation/Vector.h"

namespace wf {

// What an input event reports.
enum InputEventType {
    kInputOther = 0,
    kInputLeftMouseDown = 1,
    kInputLeftMouseUp = 2,
    kInputRightMouseDown = 3,
    kInputRightMouseUp = 4,
    kInputMouseMove = 5,
    kInputWheel = 6,
    kInputKeyDown = 7,
    kInputKeyUp = 8,
};

// One input event as every responder receives it. Built on the stack from an
// engine event for the time of one dispatch; nothing keeps it.
class InputEvent : public ph::RefCounter {
public:
    // An event of type kInputOther at (0, 0).
    InputEvent() = default;
    // The position is divided by the process-wide render context's scale, so
    // it is in design coordinates whatever the window size.
    explicit InputEvent(const Engine_InputEvent& event);
    // The same with the screen scale given; a scale component of 0 leaves
    // that coordinate unscaled.
    InputEvent(const Engine_InputEvent& event, const ph::Vector<float>& scale);

    ph::Vector<float> GetPosition() const { return position_; }
    float GetX() const { return position_.x; }
    float GetY() const { return position_.y; }
    int GetType() const { return type_; }
    int GetWheel() const { return wheel_; }
    // The key code; for button events the engine's button code (1 left, 2 right).
    int GetKey() const { return key_; }
    int GetChar() const { return character_; }
    // Engine_InputFlags.
    int GetFlags() const { return flags_; }

    // Engine event type and button code to the type above.
    static int TypeFromEngine(const Engine_InputEvent& event);

private:
    ph::Vector<float> position_;
    int type_ = kInputOther;
    int wheel_ = 0;
    int key_ = 0;
    int character_ = 0;
    int flags_ = 0;
};

} // namespace wf

#pragma once

namespace wf {

class InputEvent;

// The input-receiver part of elements and of the application. Each event
// operation returns true when it consumed the event; an event a responder
// declines may be offered to its next responder.
class Responder {
public:
    Responder() = default;
    virtual ~Responder() = default;

    virtual bool OtherEvent(InputEvent* event);
    virtual bool MouseDown(InputEvent* event);
    virtual bool MouseUp(InputEvent* event);
    virtual bool RightMouseDown(InputEvent* event);
    virtual bool RightMouseUp(InputEvent* event);
    virtual bool MouseMoved(InputEvent* event);
    virtual bool MouseEntered(InputEvent* event);
    virtual bool MouseExited(InputEvent* event);
    virtual bool ScrollWheel(InputEvent* event);
    virtual bool KeyDown(InputEvent* event);
    virtual bool KeyUp(InputEvent* event);
    virtual bool AcceptsKeyFocus();
    virtual bool BecomeKeyFocus();
    virtual bool ResignKeyFocus();

    Responder* GetNextResponder() const { return nextResponder_; }
    void SetNextResponder(Responder* next) { nextResponder_ = next; }

private:
    // Not counted: whoever links the chain (the application) keeps the next
    // responder alive while the link is set and replaces the link.
    Responder* nextResponder_ = nullptr;
};

} // namespace wf

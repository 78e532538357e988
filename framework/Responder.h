#pragma once

namespace wf {

class InputEvent;

// The input-receiver part of elements and of the application. Each event
// operation returns true when it consumed the event; an event a responder
// declines may be offered to its next responder.
class Responder {
public:
    Responder() = default;
    // Leaves the chain: the responders whose next responder this is lose
    // that link.
    virtual ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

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
    void SetNextResponder(Responder* next);

private:
    // Not counted: whoever links the chain (the application, a screen for
    // the objects it creates) replaces the link; a next responder that dies
    // first clears it.
    Responder* nextResponder_ = nullptr;
    // The responders whose next responder is this one, as a list through
    // them (the two sibling fields belong to the list of this one's next).
    Responder* firstLinked_ = nullptr;
    Responder* previousLinked_ = nullptr;
    Responder* nextLinked_ = nullptr;
};

} // namespace wf

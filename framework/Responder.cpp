/*
 * Keeps the responder chain linkable from both ends. Each responder points to its next one, and
 * each next responder keeps an intrusive doubly linked list of the responders pointing at it, so
 * either side can unlink itself when it is destroyed. The event handlers are default refusals for
 * subclasses to override.
 */
#include "framework/Responder.h"

namespace wf {

Responder::~Responder()
{
    SetNextResponder(nullptr);
    // Each call unlinks the current head, which moves the list on to its next entry, so the loop
    // ends once nothing points here any more.
    while (firstLinked_)
        firstLinked_->SetNextResponder(nullptr);
}

void Responder::SetNextResponder(Responder* next)
{
    if (next == nextResponder_)
        return;
    if (nextResponder_) {
        // At the head of the old next's list there is no previous entry, so the head pointer
        // itself moves on.
        if (previousLinked_)
            previousLinked_->nextLinked_ = nextLinked_;
        else
            nextResponder_->firstLinked_ = nextLinked_;
        if (nextLinked_)
            nextLinked_->previousLinked_ = previousLinked_;
        previousLinked_ = nullptr;
        nextLinked_ = nullptr;
    }
    nextResponder_ = next;
    if (next) {
        nextLinked_ = next->firstLinked_;
        if (nextLinked_)
            nextLinked_->previousLinked_ = this;
        next->firstLinked_ = this;
    }
}

bool Responder::OtherEvent(InputEvent*) { return false; }
bool Responder::MouseDown(InputEvent*) { return false; }
bool Responder::MouseUp(InputEvent*) { return false; }
bool Responder::RightMouseDown(InputEvent*) { return false; }
bool Responder::RightMouseUp(InputEvent*) { return false; }
bool Responder::MouseMoved(InputEvent*) { return false; }
bool Responder::MouseEntered(InputEvent*) { return false; }
bool Responder::MouseExited(InputEvent*) { return false; }
bool Responder::ScrollWheel(InputEvent*) { return false; }
bool Responder::KeyDown(InputEvent*) { return false; }
bool Responder::KeyUp(InputEvent*) { return false; }
bool Responder::AcceptsKeyFocus() { return false; }
bool Responder::BecomeKeyFocus() { return true; }
bool Responder::ResignKeyFocus() { return true; }

} // namespace wf

#include "framework/Responder.h"

namespace wf {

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

/*
 * Keeps cursors in a map keyed by name and owns the main screen stack through ph::Pointer.
 * UpdateKeyResponder picks the key responder in turn from the visible console, the stack's top
 * screen and the application, and chains the chosen one back to the application.
 */
#include "game/app/GFApp.h"

#include "framework/widgets/Cursor.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"

namespace gf {

GFApp::GFApp() = default;

GFApp::~GFApp()
{
    ReleaseMainScreenStack();
    cursors_.clear();
}

wf::Cursor* GFApp::getCursorByName(const ph::string& name) const
{
    const auto found = cursors_.find(name);
    return found == cursors_.end() ? nullptr : found->second.Get();
}

void GFApp::addCursor(wf::Cursor* cursor)
{
    if (!cursor)
        return;
    // The key is the name the cursor reports now; a later rename leaves it under its old key.
    cursors_[cursor->GetName()] = cursor;
}

void GFApp::setDefaultCursor(wf::Cursor* cursor)
{
    SetCursor(cursor);
    addCursor(cursor);
}

void GFApp::UpdateKeyResponder()
{
    wf::Element* console = GetMainConsole();
    if (console && console->IsVisible()) {
        // The console chains straight to the application, so keys it declines skip the screens
        // entirely.
        console->SetNextResponder(AsResponder());
        SetKeyResponder(console);
        return;
    }
    if (mainScreenStack_) {
        if (Screen* top = mainScreenStack_->Top()) {
            top->SetNextResponder(AsResponder());
            SetKeyResponder(top);
            return;
        }
    }
    SetKeyResponder(AsResponder());
}

void GFApp::SetMainScreenStack(ScreenStack* stack)
{
    mainScreenStack_ = stack;
}

void GFApp::ReleaseMainScreenStack()
{
    ph::Pointer<ScreenStack> stack = std::move(mainScreenStack_);
    stack.Reset();
}

} // namespace gf

#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/Application.h"

#include <map>

namespace wf {
class Cursor;
} // namespace wf

namespace gf {

class ScreenStack;

// The game framework's application: named cursors, the main screen stack,
// and key input for the top screen of that stack.
class GFApp : public wf::Application {
public:
    GFApp();
    // Releases the main screen stack (when still held), then the cursors.
    ~GFApp() override;

    ScreenStack* getMainScreenStack() const { return mainScreenStack_.Get(); }

    // Null when no cursor has that name.
    wf::Cursor* getCursorByName(const ph::string& name) const;
    // Registers the cursor under its own name, replacing one of that name.
    // A null cursor is ignored.
    void addCursor(wf::Cursor* cursor);
    // Makes it the application's cursor, then registers it.
    void setDefaultCursor(wf::Cursor* cursor);

    // Key events go to the open console, else to the top screen of the main
    // stack (declined keys go on to this application), else to this
    // application. Chosen at the end of the init and after every push, pop
    // and clear of a screen stack.
    void UpdateKeyResponder() override;

protected:
    void SetMainScreenStack(ScreenStack* stack);
    // Takes the stack out of the field first, then releases it, so that
    // whatever its screens do on the way out never finds a half-gone stack.
    void ReleaseMainScreenStack();

private:
    std::map<ph::string, ph::Pointer<wf::Cursor>> cursors_;
    ph::Pointer<ScreenStack> mainScreenStack_;
};

} // namespace gf

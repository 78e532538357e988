#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/Element.h"

#include <iosfwd>

namespace pr {
class Animation;
} // namespace pr

namespace wf {
class SpriteElement;
} // namespace wf

namespace gf {

class ScreenStack;

// One game view (title, menu, a scene, a message box): the element under
// which everything of the view hangs. Screens lie on a ScreenStack; the top
// one is active, the ones below may be paused.
//
// A screen tracks its own clickable elements: the elements below it whose
// ignoresMouse bit is set. The application's hover tracking skips them, so
// the screen finds the front-most of them under the mouse in its update and
// answers the application's hit test only while one is there; clicks then
// reach the screen's responder.
class Screen : public wf::Element {
public:
    explicit Screen(const ph::string& name);
    ~Screen() override;

    // Finds the element under the mouse, then updates the children.
    bool update(float dt) override;
    // True while a tracked element is under the mouse; the point is not used.
    bool HitTest(float x, float y) override;

    // A tracked sprite element showing image, added to this screen with the
    // screen as its next responder. Its first reference goes to the current
    // autorelease pool; the screen's child list keeps it.
    virtual wf::SpriteElement* CreateObject(const ph::string& name, pr::Animation* image, float x,
                                            float y, int z, float angleDegrees, float sx,
                                            float sy);
    virtual wf::Element* GetElementUnderMouse();
    // The first element of that name below the screen (depth first).
    virtual wf::Element* GetElementByName(const ph::string& name);
    virtual wf::Element* FindFirstElementByString(const ph::string& name);
    // Called by the first push; false cancels the push.
    virtual bool Load() = 0;
    // Leaves the stack the screen is on, if any.
    virtual void Unload();
    virtual bool Enter() = 0;
    virtual bool Leave() = 0;
    // Opacity 0 to 1 in a quarter second.
    virtual void FadeIn();
    // Unloads, fades to 0 in a quarter second, then destroys the screen.
    virtual void FadeOut();

    void SetScreenStack(ScreenStack* stack);
    ScreenStack* GetScreenStack() const;
    // The stack without the diagnostic line, for the stack's own checks.
    ScreenStack* ScreenStackLink() const { return stack_; }

    bool IsLoaded() const { return loaded_; }
    bool IsEntered() const { return entered_; }

protected:
    friend class ScreenStack;

    void SetLoaded() { loaded_ = true; }
    void SetEntered(bool entered) { entered_ = entered; }

private:
    // Not counted: the stack sets it on push and clears it on pop and clear;
    // a script may set it too. The stack keeps a list of the screens linked
    // to it and clears their links when it is destroyed; a screen destroyed
    // first leaves that list.
    ScreenStack* stack_ = nullptr;
    // Counted, although only found again every update: a script may remove
    // the element in an input event and ask for it in the next one of the
    // same frame, after the event's pool has drained.
    ph::Pointer<wf::Element> elementUnderMouse_;
    bool loaded_ = false;
    bool entered_ = false;
    // Set by the stack while Load runs: a push of this screen from its own
    // Load is refused instead of loading it again, and again.
    bool loading_ = false;
};

// Written to a stream: "0x" and the address in upper-case hexadecimal (at
// least eight digits), as the screen log lines show it. The stream stays in
// upper-case hexadecimal for the rest of the line.
struct LoggedAddress {
    const void* address;
};
std::ostream& operator<<(std::ostream& out, LoggedAddress value);

} // namespace gf

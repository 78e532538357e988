#pragma once

#include "foundation/String.h"
#include "game/screens/Screen.h"
#include "game/script/ScriptCallbackError.h"

#include <luabind/wrapper_base.hpp>

namespace gf {

// A screen written in Lua: the engine side of the script class "Screen".
// Each behaviour operation calls the Lua method of its own name on the
// screen's Lua object ("Load", "onEnter", "onLeftMouseDown", ...); the script
// class "Screen" registers a default for every one of those names, so a
// script subclass defines only what it needs (see RegisterScreenBindings).
//
// Errors. A failing Lua method, or one that answers something other than a
// boolean where a boolean is asked, raises ScriptCallbackFailure (or the
// binding layer's cast error) out of the operation, after the script engine
// has logged the Lua message. Operations that only the engine calls during
// a frame (update, the mouse and key operations) catch it there, log it and
// treat the callback as declined; the others (Load, Enter, Leave, the fades)
// let it reach their caller, so that a script that pushes or fades a screen
// gets the error as a Lua error of its own call.
//
// Only Lua creates scripted screens (the "Screen" constructor from a script
// class's constructor); C++ that keeps one takes it over as the stack's push
// binding does (AdoptScriptScreen), or the Lua object with the script's
// methods is collected once Lua forgets it.
class ScriptedScreen : public Screen, public luabind::wrap_base {
public:
    explicit ScriptedScreen(const ph::string& name);
    ~ScriptedScreen() override;

    // "onUpdate" first (an error there is logged), then the screen's update.
    bool update(float dt) override;
    bool Load() override;
    void Unload() override;
    // Call "onEnter" / "onLeave" only on a change of the entered flag;
    // false without a call otherwise.
    bool Enter() override;
    bool Leave() override;
    void FadeIn() override;
    void FadeOut() override;

    virtual void onUpdate(float dt);
    virtual bool onLeftMouseDown(float x, float y);
    virtual bool onLeftMouseUp(float x, float y);
    virtual bool onRightMouseDown(float x, float y);
    virtual bool onRightMouseUp(float x, float y);
    virtual bool onKeyDown(int key);
    virtual bool onKeyUp(int key);
    virtual bool onEnter();
    virtual bool onLeave();

    // Input reaches the callbacks above; a failing callback declines.
    bool MouseDown(wf::InputEvent* event) override;
    bool MouseUp(wf::InputEvent* event) override;
    bool RightMouseDown(wf::InputEvent* event) override;
    bool RightMouseUp(wf::InputEvent* event) override;
    bool KeyDown(wf::InputEvent* event) override;
    bool KeyUp(wf::InputEvent* event) override;

    // Does the Lua object still exist (always, unless C++ made the screen or
    // kept it without taking it over)?
    bool HasScriptObject() const;

    // The defaults registered for every callback name: what a script class
    // gets for a name it does not define.
    static void default_onUpdate(ScriptedScreen*, float) {}
    static bool default_onLeftMouseDown(ScriptedScreen*, float, float) { return false; }
    static bool default_onLeftMouseUp(ScriptedScreen*, float, float) { return false; }
    static bool default_onRightMouseDown(ScriptedScreen*, float, float) { return false; }
    static bool default_onRightMouseUp(ScriptedScreen*, float, float) { return false; }
    static bool default_onKeyDown(ScriptedScreen*, int) { return false; }
    static bool default_onKeyUp(ScriptedScreen*, int) { return false; }
    static bool default_Load(ScriptedScreen*) { return true; }
    static void default_Unload(ScriptedScreen* self);
    static bool default_onEnter(ScriptedScreen*) { return true; }
    static bool default_onLeave(ScriptedScreen*) { return true; }
    static void default_FadeIn(ScriptedScreen* self) { self->Screen::FadeIn(); }
    static void default_FadeOut(ScriptedScreen* self) { self->Screen::FadeOut(); }

protected:
    // Calls the Lua method name on the screen's Lua object; a Lua error comes
    // out as ScriptCallbackFailure. Defined in ScriptedScreenCall.h.
    template <class R, class... Arguments>
    R CallScript(const char* name, const Arguments&... arguments);

private:
    bool CallScriptBool(const char* name);
    bool CallScriptBool(const char* name, float x, float y);
    bool CallScriptBool(const char* name, int key);
    void CallScriptVoid(const char* name);
    // The mouse and key operations: a failure is logged and declines.
    using PointCallback = bool (ScriptedScreen::*)(float x, float y);
    using KeyCallback = bool (ScriptedScreen::*)(int key);
    bool OfferPoint(const char* name, PointCallback callback, wf::InputEvent* event);
    bool OfferKey(const char* name, KeyCallback callback, wf::InputEvent* event);
};

} // namespace gf

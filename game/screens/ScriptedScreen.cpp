/*
 * Connects each engine operation of a screen to the Lua method of the same name through
 * CallScript, which throws ScriptCallbackFailure when the Lua call fails. The per-frame operations
 * (update and the mouse and key handlers) wrap that call in try/catch, log through
 * LogScriptCallbackError and then decline. Load, Unload, Enter, Leave and the fades let the
 * exception reach their caller. Enter and Leave flip the entered flag before the script runs.
 * default_Unload is the script-side default for "Unload": it takes the screen off its stack.
 */
#include "game/screens/ScriptedScreen.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"
#include "framework/InputEvent.h"
#include "game/screens/ScreenStack.h"
#include "game/screens/ScriptedScreenCall.h"
#include "game/script/ScriptAdoption.h"
#include "game/script/ScriptCallbackError.h"

#include <lua.hpp>
#include <luabind/error.hpp>
#include <luabind/object.hpp>

namespace gf {

ScriptedScreen::ScriptedScreen(const ph::string& name) : Screen(name) {}

ScriptedScreen::~ScriptedScreen()
{
    DetachScriptSelf(*this);
}

bool ScriptedScreen::HasScriptObject() const
{
    // The link to the Lua object is weak: it reads nil once Lua collected it.
    const luabind::wrapped_self_t& self = luabind::detail::wrap_access::ref(*this);
    // With no registered self there is no Lua state to read, so this answers false before anything
    // touches the Lua stack.
    if (!HasScriptSelf(*this))
        return false;
    lua_State* state = self.state();
    // The guard restores the stack top, so the value pushed just below does not stay behind on the
    // shared stack.
    wf::LuaStackGuard guard(state);
    // Pushes the weakly referenced object. The push gives nil once Lua has collected that object.
    self.get(state);
    return !lua_isnil(state, -1);
}

bool ScriptedScreen::CallScriptBool(const char* name)
{
    return CallScript<bool>(name);
}

bool ScriptedScreen::CallScriptBool(const char* name, float x, float y)
{
    return CallScript<bool>(name, x, y);
}

bool ScriptedScreen::CallScriptBool(const char* name, int key)
{
    return CallScript<bool>(name, key);
}

void ScriptedScreen::CallScriptVoid(const char* name)
{
    // The binding layer runs a call without a result in a destructor, where
    // an error could not leave; asking for the (ignored) result avoids that.
    CallScript<luabind::object>(name);
}

bool ScriptedScreen::update(float dt)
{
    try {
        onUpdate(dt);
    } catch (...) {
        LogScriptCallbackError(GetName(), "onUpdate");
    }
    return Screen::update(dt);
}

bool ScriptedScreen::Load()
{
    return CallScriptBool("Load");
}

void ScriptedScreen::Unload()
{
    CallScriptVoid("Unload");
}

bool ScriptedScreen::Enter()
{
    if (IsEntered())
        return false;
    // The flag is set before the script runs. If onEnter throws, the screen stays entered, and a
    // second Enter returns false without calling the script.
    SetEntered(true);
    return onEnter();
}

bool ScriptedScreen::Leave()
{
    if (!IsEntered())
        return false;
    // The same order as Enter: an onLeave that throws still leaves the screen marked as not
    // entered.
    SetEntered(false);
    return onLeave();
}

void ScriptedScreen::FadeIn()
{
    CallScriptVoid("FadeIn");
}

void ScriptedScreen::FadeOut()
{
    CallScriptVoid("FadeOut");
}

void ScriptedScreen::onUpdate(float dt)
{
    // Asks for an object rather than nothing, for the same reason as CallScriptVoid. The call is
    // virtual, so a C++ subclass can replace it.
    CallScript<luabind::object>("onUpdate", dt);
}

bool ScriptedScreen::onLeftMouseDown(float x, float y)
{
    return CallScriptBool("onLeftMouseDown", x, y);
}

bool ScriptedScreen::onLeftMouseUp(float x, float y)
{
    return CallScriptBool("onLeftMouseUp", x, y);
}

bool ScriptedScreen::onRightMouseDown(float x, float y)
{
    return CallScriptBool("onRightMouseDown", x, y);
}

bool ScriptedScreen::onRightMouseUp(float x, float y)
{
    return CallScriptBool("onRightMouseUp", x, y);
}

bool ScriptedScreen::onKeyDown(int key)
{
    return CallScriptBool("onKeyDown", key);
}

bool ScriptedScreen::onKeyUp(int key)
{
    return CallScriptBool("onKeyUp", key);
}

bool ScriptedScreen::onEnter()
{
    return CallScriptBool("onEnter");
}

bool ScriptedScreen::onLeave()
{
    return CallScriptBool("onLeave");
}

bool ScriptedScreen::OfferPoint(const char* name, PointCallback callback, wf::InputEvent* event)
{
    try {
        // The call goes through the member pointer and is dispatched virtually, so a subclass
        // override is used. For example, MouseDown becomes onLeftMouseDown(x, y), which becomes
        // the Lua call "onLeftMouseDown". A non-boolean answer throws and is caught here.
        return (this->*callback)(event->GetX(), event->GetY());
    } catch (...) {
        LogScriptCallbackError(GetName(), name);
    }
    // Reached only after a caught failure. The event then counts as not handled.
    return false;
}

bool ScriptedScreen::OfferKey(const char* name, KeyCallback callback, wf::InputEvent* event)
{
    try {
        return (this->*callback)(event->GetKey());
    } catch (...) {
        LogScriptCallbackError(GetName(), name);
    }
    return false;
}

bool ScriptedScreen::MouseDown(wf::InputEvent* event)
{
    return OfferPoint("onLeftMouseDown", &ScriptedScreen::onLeftMouseDown, event);
}

bool ScriptedScreen::MouseUp(wf::InputEvent* event)
{
    return OfferPoint("onLeftMouseUp", &ScriptedScreen::onLeftMouseUp, event);
}

bool ScriptedScreen::RightMouseDown(wf::InputEvent* event)
{
    return OfferPoint("onRightMouseDown", &ScriptedScreen::onRightMouseDown, event);
}

bool ScriptedScreen::RightMouseUp(wf::InputEvent* event)
{
    return OfferPoint("onRightMouseUp", &ScriptedScreen::onRightMouseUp, event);
}

bool ScriptedScreen::KeyDown(wf::InputEvent* event)
{
    return OfferKey("onKeyDown", &ScriptedScreen::onKeyDown, event);
}

bool ScriptedScreen::KeyUp(wf::InputEvent* event)
{
    return OfferKey("onKeyUp", &ScriptedScreen::onKeyUp, event);
}

void ScriptedScreen::default_Unload(ScriptedScreen* self)
{
    // A screen with no stack gets no call. PopScreen removes every entry of the screen, but it
    // resumes the screen below only when this screen was on top.
    if (ScreenStack* stack = self->GetScreenStack())
        stack->PopScreen(self);
}

} // namespace gf

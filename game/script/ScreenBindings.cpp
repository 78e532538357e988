/*
 * Registers the engine screen as "BaseScreen" and the script-extensible ScriptedScreen as
 * "Screen". Each callback of "Screen" binds a virtual together with its default, so a script
 * subclass may override any of them. CreateScreen calls a named global Lua function as a screen
 * factory and checks that a non-nil result really is a screen before handing it back. Both classes
 * depend on "Element" being registered.
 */
#include "game/script/ScreenBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/SpriteElement.h"
#include "game/screens/ScreenStack.h"
#include "game/script/ScriptCast.h"
#include "game/screens/ScriptedScreen.h"
#include "render/Animation.h"

#include <luabind/detail/call_function.hpp>
#include <luabind/function.hpp>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <stdexcept>

namespace {

// The script's own value comes back, so it stays the script's to keep or to
// push.
luabind::object CreateScreen(lua_State* state, const ph::string& name)
{
    // luabind fills the state parameter, so scripts pass only the name. call_function throws
    // luabind::error when the global is missing or raises an error, and that reaches the calling
    // script as an error.
    luabind::object screen = luabind::call_function<luabind::object>(state, name.c_str());
    // A nil answer passes through unchecked, so a factory may decline to make a screen.
    if (luabind::type(screen) == LUA_TNIL)
        return screen;
    // Any other value must convert to a ScriptedScreen; a number or a plain table, for example,
    // raises an error that names the function.
    if (!gf::ScriptObjectAs<gf::ScriptedScreen>(screen))
        throw std::invalid_argument("CreateScreen: " + name + " did not answer a Screen");
    return screen;
}

} // namespace

bool RegisterScreenBindings(lua_State* state)
{
    using namespace luabind;
    using gf::Screen;
    using gf::ScriptedScreen;
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element", "RegisterScreenBindings"))
        return false;
    // "BaseScreen" is declared before "Screen" in the same module because "Screen" names it as its
    // base.
    module(state)[
        class_<Screen, wf::Element, ph::Pointer<Screen>>("BaseScreen"),
        class_<ScriptedScreen, Screen, ph::Pointer<ScriptedScreen>>("Screen")
            .def(constructor<const ph::string&>())
            .def("CreateObject", &Screen::CreateObject)
            .def("GetElementByName", &Screen::GetElementByName)
            .def("GetElementUnderMouse", &Screen::GetElementUnderMouse)
            .def("FindFirstElementByString", &Screen::FindFirstElementByString)
            .def("onUpdate", &ScriptedScreen::onUpdate, &ScriptedScreen::default_onUpdate)
            .def("onLeftMouseDown", &ScriptedScreen::onLeftMouseDown,
                 &ScriptedScreen::default_onLeftMouseDown)
            .def("onLeftMouseUp", &ScriptedScreen::onLeftMouseUp,
                 &ScriptedScreen::default_onLeftMouseUp)
            .def("onRightMouseDown", &ScriptedScreen::onRightMouseDown,
                 &ScriptedScreen::default_onRightMouseDown)
            .def("onRightMouseUp", &ScriptedScreen::onRightMouseUp,
                 &ScriptedScreen::default_onRightMouseUp)
            .def("onKeyDown", &ScriptedScreen::onKeyDown, &ScriptedScreen::default_onKeyDown)
            .def("onKeyUp", &ScriptedScreen::onKeyUp, &ScriptedScreen::default_onKeyUp)
            .def("Load", &ScriptedScreen::Load, &ScriptedScreen::default_Load)
            .def("Unload", &ScriptedScreen::Unload, &ScriptedScreen::default_Unload)
            .def("Leave", &ScriptedScreen::Leave)
            .def("Enter", &ScriptedScreen::Enter)
            .def("onLeave", &ScriptedScreen::onLeave, &ScriptedScreen::default_onLeave)
            .def("onEnter", &ScriptedScreen::onEnter, &ScriptedScreen::default_onEnter)
            .def("FadeIn", &ScriptedScreen::FadeIn, &ScriptedScreen::default_FadeIn)
            .def("FadeOut", &ScriptedScreen::FadeOut, &ScriptedScreen::default_FadeOut)
            .def("GetScreenStack", &Screen::GetScreenStack)
            .def("SetScreenStack", &Screen::SetScreenStack),
        def("CreateScreen", &CreateScreen)
    ];
    return true;
}

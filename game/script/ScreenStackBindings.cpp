#include "game/script/ScreenStackBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/Object.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"
#include "game/script/ScriptAdoption.h"
#include "game/script/ScriptCast.h"

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <stdexcept>

namespace {

// The screen argument of a push: nil gives null; anything that is not a
// screen is a script error.
gf::Screen* ScreenArgument(const luabind::object& value)
{
    if (!value.is_valid() || luabind::type(value) == LUA_TNIL)
        return nullptr;
    gf::Screen* screen = gf::ScriptObjectAs<gf::Screen>(value);
    if (!screen)
        throw std::invalid_argument("ScreenStack: a screen was expected");
    return screen;
}

// The stack comes by reference, as every method's object: called without
// it, the push is a script error.
void PushPause(gf::ScreenStack& stack, const luabind::object& value, bool stopTop)
{
    gf::Screen* screen = ScreenArgument(value);
    if (!screen)
        return;
    stack.PushPause(screen, stopTop);
    if (stack.Contains(screen))
        gf::AdoptScriptObject(value, screen);
}

void Push(gf::ScreenStack& stack, const luabind::object& value)
{
    PushPause(stack, value, true);
}

} // namespace

bool RegisterScreenStackBindings(lua_State* state)
{
    using namespace luabind;
    using gf::ScreenStack;
    module(state)[
        class_<ScreenStack, ph::Pointer<ScreenStack>>("ScreenStack")
            .def("Top", &ScreenStack::Top)
            .def("Pop", &ScreenStack::Pop)
            .def("Push", &Push)
            .def("PushPause", &PushPause)
            .def("Clear", &ScreenStack::Clear)
            .def("GetRoot", &ScreenStack::GetRoot)
            .def("stopAllScreens", &ScreenStack::stopAllScreens)
    ];
    return true;
}

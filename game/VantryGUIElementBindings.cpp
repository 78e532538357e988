/*
 * Registers VantryGUIElement with luabind, held by ph::Pointer, with GUIElement as its script
 * base.
 */
#include "game/VantryGUIElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/VantryGUIElement.h"

#include <luabind/scope.hpp>

bool RegisterVantryGUIElementBindings(lua_State* state)
{
    using namespace luabind;
    // luabind needs the base class known first; when it is missing nothing is registered and false
    // is returned.
    if (!wf::IsClassRegistered(state, typeid(wf::GUIElement), "GUIElement",
                               "RegisterVantryGUIElementBindings"))
        return false;
    module(state)[
        class_<VantryGUIElement, wf::GUIElement, ph::Pointer<VantryGUIElement>>("VantryGUIElement")
            .def("SetSuspended", &VantryGUIElement::SetSuspended)
            .def("IsSuspended", &VantryGUIElement::IsSuspended)
            .property("suspended", &VantryGUIElement::IsSuspended, &VantryGUIElement::SetSuspended)
    ];
    return true;
}

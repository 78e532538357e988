/*
 * Registers the Lua class VantryGUIElement, with bases GUIElement and EventDispatcher and held
 * through ph::Pointer, with effect and suspension accessors. SetEffect goes through an adapter
 * that rejects a nil effect before it reaches the element. All three required classes are checked
 * first, and false is returned with nothing registered if any is missing.
 */
#include "game/script/VantryGUIElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/effects/GUIEffect.h"
#include "game/widgets/VantryGUIElement.h"

#include <luabind/scope.hpp>

#include <stdexcept>

namespace {

void SetEffect(VantryGUIElement& element, const ph::string& eventType, GUIEffect* effect)
{
    // A nil from Lua arrives here as null. Throwing turns it into a script error that names the
    // event type, instead of storing a null effect.
    if (!effect)
        throw std::invalid_argument("SetEffect: no effect given for " + eventType);
    element.SetEffect(eventType, effect);
}

} // namespace

bool RegisterVantryGUIElementBindings(lua_State* state)
{
    using namespace luabind;
    // GUIEffect must be known under the Lua name BaseEffect too, because SetEffect takes a
    // GUIEffect pointer that luabind has to convert from a Lua value.
    if (!wf::IsClassRegistered(state, typeid(wf::GUIElement), "GUIElement",
                               "RegisterVantryGUIElementBindings") ||
        !wf::IsClassRegistered(state, typeid(gf::EventDispatcher), "EventDispatcher",
                               "RegisterVantryGUIElementBindings") ||
        !wf::IsClassRegistered(state, typeid(GUIEffect), "BaseEffect",
                               "RegisterVantryGUIElementBindings"))
        return false;
    // The suspended property and the Set/IsSuspended methods share the same accessors.
    module(state)[
        class_<VantryGUIElement, bases<wf::GUIElement, gf::EventDispatcher>,
               ph::Pointer<VantryGUIElement>>("VantryGUIElement")
            .def("SetEffect", &SetEffect)
            .def("SetSuspended", &VantryGUIElement::SetSuspended)
            .def("IsSuspended", &VantryGUIElement::IsSuspended)
            .property("suspended", &VantryGUIElement::IsSuspended, &VantryGUIElement::SetSuspended)
    ];
    return true;
}

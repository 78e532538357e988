/*
 * Registers the Lua class SimpleButton, derived from VantryGUIElement and held through
 * ph::Pointer, together with the CreateSimpleButton factory. Registration runs only after the base
 * class is found in the state; otherwise nothing is registered and false is returned. Most methods
 * bind straight to SimpleButton members. The right action goes through a free adapter instead, so
 * that Lua can pass a method name and a target object rather than a C++ action object.
 */
#include "game/script/SimpleButtonBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"
#include "game/widgets/SimpleButton.h"
#include "game/widgets/SimpleLabel.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

// Builds a GUIElement-typed invocation argument from the Lua method name and target. The button
// then stores it as its right action, replacing any earlier one.
void SetRightAction(SimpleButton& button, const ph::string& methodName,
                    const luabind::object& target)
{
    button.SetRightAction(
        wf::MakeMethodInvocationArg<wf::GUIElement*>(methodName, target).Get());
}

} // namespace

bool RegisterSimpleButtonBindings(lua_State* state)
{
    using namespace luabind;
    // A derived class_ names its base, so the base must already be known to this state. When it is
    // not, this returns before module() and SimpleButton stays unregistered.
    if (!wf::IsClassRegistered(state, typeid(VantryGUIElement), "VantryGUIElement",
                               "RegisterSimpleButtonBindings"))
        return false;
    // The hitTestBoundsOnly property and the Get/SetHitTestBoundsOnly methods use the same
    // accessors, so either form reads or sets the same flag.
    module(state)[
        class_<SimpleButton, VantryGUIElement, ph::Pointer<SimpleButton>>("SimpleButton")
            .def("SetTexture", &SimpleButton::SetTexture)
            .def("GetTexture", &SimpleButton::GetTexture)
            .def("GetCaption", &SimpleButton::GetCaption)
            .def("SetSwitchMode", &SimpleButton::SetSwitchMode)
            .def("IsSwitch", &SimpleButton::IsSwitch)
            .def("SetSwitch", &SimpleButton::SetSwitch)
            .def("GetSwitch", &SimpleButton::GetSwitch)
            .def("SetHitTestBoundsOnly", &SimpleButton::SetHitTestBoundsOnly)
            .def("GetHitTestBoundsOnly", &SimpleButton::GetHitTestBoundsOnly)
            .property("hitTestBoundsOnly", &SimpleButton::GetHitTestBoundsOnly,
                      &SimpleButton::SetHitTestBoundsOnly)
            .def("SetActionSound", &SimpleButton::SetActionSound)
            .def("SetMouseOverSound", &SimpleButton::SetMouseOverSound)
            .def("attachToMouse", &SimpleButton::attachToMouse)
            .def("detachFromMouse", &SimpleButton::detachFromMouse)
            .def("SetRightAction", &SetRightAction),
        def("CreateSimpleButton", &CreateSimpleButton)
    ];
    return true;
}

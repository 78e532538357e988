/*
 * Registers GUIElement with luabind after checking that Element is registered. Free-function
 * wrappers are added where the Lua call shape differs from the C++ member: actions built from
 * names, bounds built from four numbers, and argument-free Enable and Disable.
 */
#include "framework/script/GUIElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/GUIElement.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"

#include <luabind/scope.hpp>

namespace {

using wf::GUIElement;

void SetNamedAction(GUIElement* element, const ph::string& functionName)
{
    element->SetAction(wf::MakeNamedInvocationArg<GUIElement*>(functionName).Get());
}

// Chosen over SetNamedAction when Lua passes a second argument, the target whose method is called.
void SetMethodAction(GUIElement* element, const ph::string& methodName,
                     const luabind::object& target)
{
    element->SetAction(wf::MakeMethodInvocationArg<GUIElement*>(methodName, target).Get());
}

// Builds the rectangle from four numbers, so SetBounds(10, 20, 100, 40) sets x 10, y 20, width 100
// and height 40.
void SetBounds(GUIElement* element, float x, float y, float width, float height)
{
    element->SetBounds(ph::Rect_t<float>(x, y, width, height));
}

void Enable(GUIElement* element)
{
    element->SetEnabled(true);
}

void Disable(GUIElement* element)
{
    element->SetEnabled(false);
}

} // namespace

bool RegisterGUIElementBindings(lua_State* state)
{
    // Element must be registered before it is named as a base.
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element", "RegisterGUIElementBindings"))
        return false;
    using namespace luabind;
    module(state)[
        class_<GUIElement, wf::Element, ph::Pointer<GUIElement>>("GUIElement")
            .def("GetBounds", &GUIElement::GetBounds)
            .def("GetAction", &GUIElement::GetAction)
            .def("SetAction", &SetNamedAction)
            .def("SetAction", &SetMethodAction)
            .def("SetBounds", &SetBounds)
            .def("SetEnabled", &GUIElement::SetEnabled)
            .def("IsEnabled", &GUIElement::IsEnabled)
            .property("enabled", &GUIElement::IsEnabled, &GUIElement::SetEnabled)
            .def("Enable", &Enable)
            .def("Disable", &Disable)
    ];
    return true;
}

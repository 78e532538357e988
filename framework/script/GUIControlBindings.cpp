/*
 * Makes GUIControl reachable from Lua through luabind, once both of its bases are already
 * registered in the same state. Two template helpers take the control's handler setter as a
 * template argument, so one body serves the action, mouse-entered and mouse-exited slots. Each
 * helper builds an invocation, from a function name or from a method name and a target, and passes
 * it to that slot. Overloads that share one Lua name are told apart by their arguments.
 */
#include "framework/script/GUIControlBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"
#include "framework/widgets/GUIControl.h"

#include <luabind/scope.hpp>

namespace {

using wf::GUIControl;
using Setter = void (GUIControl::*)(GUIControl::Handler*);

// Each setter replaces the slot's handler; the control keeps the only
// reference.
template <Setter slot>
void SetNamedHandler(GUIControl* control, const ph::string& functionName)
{
    (control->*slot)(wf::MakeNamedInvocationArg<GUIControl*>(functionName).Get());
}

// This is the two-argument form of each handler name: luabind picks it over SetNamedHandler when
// the script passes a target after the method name.
template <Setter slot>
void SetMethodHandler(GUIControl* control, const ph::string& methodName,
                      const luabind::object& target)
{
    (control->*slot)(wf::MakeMethodInvocationArg<GUIControl*>(methodName, target).Get());
}

// Lua's control:Enable() comes here and calls SetEnabled(true); Disable below passes false.
void Enable(GUIControl* control)
{
    control->SetEnabled(true);
}

void Disable(GUIControl* control)
{
    control->SetEnabled(false);
}

} // namespace

bool RegisterGUIControlBindings(lua_State* state)
{
    // Both bases are checked before class_ names them. Because of short-circuit evaluation, only
    // the first missing base is logged.
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element", "RegisterGUIControlBindings") ||
        !wf::IsClassRegistered(state, typeid(pr::RenderClipper), "RenderClipper",
                               "RegisterGUIControlBindings"))
        return false;
    using namespace luabind;
    // SetAttribute is overloaded, so each typed pointer picks one version. A Lua number reaches
    // the float form and a Lua string reaches the string form.
    void (GUIControl::*setFloat)(const ph::string&, float) = &GUIControl::SetAttribute;
    void (GUIControl::*setString)(const ph::string&, const ph::string&) = &GUIControl::SetAttribute;
    // No constructor is bound, so Lua gets controls only from C++ or a factory. Each pair of
    // same-named defs (SetAction, SetActionIn, SetActionOut) is resolved by argument count: one
    // argument is a function name, and two are a method name and a target.
    module(state)[
        class_<GUIControl, bases<wf::Element, pr::RenderClipper>, ph::Pointer<GUIControl>>(
            "GUIControl")
            .def("SetRect", &GUIControl::SetRect)
            .def("GetRect", &GUIControl::GetRect)
            .def("GetTag", &GUIControl::GetTag)
            .def("SetTag", &GUIControl::SetTag)
            .property("tag", &GUIControl::GetTag, &GUIControl::SetTag)
            .def("GetAction", &GUIControl::GetAction)
            .def("SetAction", &SetNamedHandler<&GUIControl::SetAction>)
            .def("SetAction", &SetMethodHandler<&GUIControl::SetAction>)
            .def("SetActionIn", &SetNamedHandler<&GUIControl::SetMouseEnteredAction>)
            .def("SetActionIn", &SetMethodHandler<&GUIControl::SetMouseEnteredAction>)
            .def("SetActionOut", &SetNamedHandler<&GUIControl::SetMouseExitedAction>)
            .def("SetActionOut", &SetMethodHandler<&GUIControl::SetMouseExitedAction>)
            .def("IsEnabled", &GUIControl::IsEnabled)
            .def("SetEnabled", &GUIControl::SetEnabled)
            .property("enabled", &GUIControl::IsEnabled, &GUIControl::SetEnabled)
            .def("Enable", &Enable)
            .def("Disable", &Disable)
            .def("SetActionSound", &GUIControl::SetActionSound)
            .def("SetOverSound", &GUIControl::SetOverSound)
            .def("SetAttribute", setFloat)
            .def("SetAttribute", setString)
            .def("GetKeyEquivalent", &GUIControl::GetKeyEquivalent)
            .def("SetKeyEquivalent", &GUIControl::SetKeyEquivalent)
            .property("keyEquivalent", &GUIControl::GetKeyEquivalent, &GUIControl::SetKeyEquivalent)
    ];
    return true;
}

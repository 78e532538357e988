/*
 * Registers TextField as a Lua class derived from GUIControl. It adds the CreateTextField factory
 * and two free-function wrappers for the colour setters. When GUIControl is not registered yet,
 * nothing is registered and false is returned.
 */
#include "framework/script/TextFieldBindings.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/widgets/TextField.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::TextField;

TextField* CreateTextField()
{
    // The field is autoreleased, so it lives only while the current pool or some other owner holds
    // it.
    return ph::Autorelease(new TextField);
}

// A free function whose first parameter is the field binds in Lua as a method. For example,
// field:SetColorAccept(0xFF00FF00) passes 0xFF00FF00 through unchanged.
void SetColorAccept(TextField* field, wf::Color32 argb)
{
    field->SetColorAccept(argb);
}

// Has the same shape as SetColorAccept and forwards to SetColorDef.
void SetColorDef(TextField* field, wf::Color32 argb)
{
    field->SetColorDef(argb);
}

} // namespace

bool RegisterTextFieldBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::GUIControl), "GUIControl",
                               "RegisterTextFieldBindings"))
        return false;
    using namespace luabind;
    // Each property reuses the getter and setter bound by name, so field.text and field:GetText()
    // read the same value.
    module(state)[
        def("CreateTextField", &CreateTextField),
        class_<TextField, wf::GUIControl, ph::Pointer<TextField>>("TextField")
            .def("GetRealStringHeight", &TextField::GetRealStringHeight)
            .def("SetColorAccept", &SetColorAccept)
            .def("SetColorDef", &SetColorDef)
            .def("GetText", &TextField::GetText)
            .def("SetText", &TextField::SetText)
            .property("text", &TextField::GetText, &TextField::SetText)
            .def("IsEditable", &TextField::IsEditable)
            .def("SetEditable", &TextField::SetEditable)
            .property("editable", &TextField::IsEditable, &TextField::SetEditable)
            .def("GetMaxLength", &TextField::GetMaxLength)
            .def("SetMaxLength", &TextField::SetMaxLength)
            .property("maxLength", &TextField::GetMaxLength, &TextField::SetMaxLength)
            .def("SetFontTracking", &TextField::SetFontTracking)
            .def("SetFontSpacing", &TextField::SetFontSpacing)
            .def("GetAcceptsSeparatorCharacters", &TextField::GetAcceptsSeparatorCharacters)
            .def("SetAcceptsSeparatorCharacters", &TextField::SetAcceptsSeparatorCharacters)
            .property("acceptsSeparatorCharacters", &TextField::GetAcceptsSeparatorCharacters,
                      &TextField::SetAcceptsSeparatorCharacters)
    ];
    return true;
}

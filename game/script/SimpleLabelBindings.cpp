/*
 * Registers the Lua class SimpleLabel under VantryGUIElement, held through ph::Pointer, with text,
 * colour, alignment and font setters and the CreateSimpleLabel factory. As with the other widget
 * bindings, a missing base class means nothing is registered and false is returned.
 */
#include "game/script/SimpleLabelBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/widgets/SimpleLabel.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

// A copy, not a view into the label; the label by reference, so that a call
// without it is a script error.
ph::string GetText(const SimpleLabel& label)
{
    return label.GetText();
}

} // namespace

bool RegisterSimpleLabelBindings(lua_State* state)
{
    using namespace luabind;
    // The base check comes before module(). On failure, neither the class nor the factory is
    // registered.
    if (!wf::IsClassRegistered(state, typeid(VantryGUIElement), "VantryGUIElement",
                               "RegisterSimpleLabelBindings"))
        return false;
    // Text and both colours can be read back from Lua. The font settings have setters only; no
    // getter is registered for them.
    module(state)[
        class_<SimpleLabel, VantryGUIElement, ph::Pointer<SimpleLabel>>("SimpleLabel")
            .def("SetText", &SimpleLabel::SetText)
            .def("GetText", &GetText)
            .def("SetTextAlignment", &SimpleLabel::SetTextAlignment)
            .def("SetTextColor", &SimpleLabel::SetTextColor)
            .def("GetTextColor", &SimpleLabel::GetTextColor)
            .def("SetBgColor", &SimpleLabel::SetBgColor)
            .def("GetBgColor", &SimpleLabel::GetBgColor)
            .def("SetFont", &SimpleLabel::SetFont)
            .def("SetFontScale", &SimpleLabel::SetFontScale)
            .def("SetFontTracking", &SimpleLabel::SetFontTracking)
            .def("SetFontSpacing", &SimpleLabel::SetFontSpacing)
            .def("SetFontAngle", &SimpleLabel::SetFontAngle),
        def("CreateSimpleLabel", &CreateSimpleLabel)
    ];
    // True only when the base check passed and the module registration ran.
    return true;
}

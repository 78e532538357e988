/*
 * Registers the Slider Lua class on top of ProgressBar, together with the CreateSlider factory.
 * When the ProgressBar class is not registered yet, it returns false and registers nothing.
 */
#include "framework/script/SliderBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/widgets/Slider.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::Slider;

Slider* CreateSlider()
{
    return ph::Autorelease(new Slider);
}

} // namespace

bool RegisterSliderBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::ProgressBar), "ProgressBar",
                               "RegisterSliderBindings"))
        return false;
    using namespace luabind;
    // SetBackgroundTexture and SetKnobTexture are overloaded, so each overload is picked through a
    // typed member pointer before its address can be handed to luabind.
    void (Slider::*setBackground)(const ph::string&) = &Slider::SetBackgroundTexture;
    void (Slider::*setKnobByName)(const ph::string&) = &Slider::SetKnobTexture;
    void (Slider::*setKnob)(pr::Animation*) = &Slider::SetKnobTexture;
    // SetKnobTexture is defined twice, which puts both overloads under one Lua name; luabind picks
    // between them by the argument type, a string or an Animation.
    module(state)[
        def("CreateSlider", &CreateSlider),
        class_<Slider, wf::ProgressBar, ph::Pointer<Slider>>("Slider")
            .def("GetKnobSize", &Slider::GetKnobSize)
            .def("SetKnobSize", &Slider::SetKnobSize)
            .property("knobSize", &Slider::GetKnobSize, &Slider::SetKnobSize)
            .def("IsContinuous", &Slider::IsContinuous)
            .def("SetContinuous", &Slider::SetContinuous)
            .property("continuous", &Slider::IsContinuous, &Slider::SetContinuous)
            .def("IsHorizontal", &Slider::IsHorizontal)
            .def("SetHorizontal", &Slider::SetHorizontal)
            .property("horizontal", &Slider::IsHorizontal, &Slider::SetHorizontal)
            .def("SetBackgroundTexture", setBackground)
            .def("GetKnobTexture", &Slider::GetKnobTexture)
            .def("SetKnobTexture", setKnobByName)
            .def("SetKnobTexture", setKnob)
    ];
    return true;
}

/*
 * Registers Element for Lua on top of CompositeObject, which must already be registered. Element
 * is the base that carries position, scale, angle, opacity and mouse handling. Most fields are
 * bound twice, as Get/Set methods and as a property built from the same pair, so el.x = 5 and
 * el:SetX(5) have the same effect.
 */
#include "framework/script/ElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/Element.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/scope.hpp>

bool RegisterElementBindings(lua_State* state)
{
    // Element names CompositeObject as its luabind base, so that class must be known first; if it
    // is not, nothing is registered and the call answers false.
    if (!wf::IsClassRegistered(state, typeid(wf::CompositeObject), "CompositeObject",
                               "RegisterElementBindings"))
        return false;
    using namespace luabind;
    using wf::Element;
    using Point = ph::Vector<float>;
    // SetHotSpot has a point overload and an x, y overload. The point overload backs the center
    // property and the pair overload backs the SetHotSpot method, so scripts pass a point through
    // center and two numbers through SetHotSpot.
    void (Element::*setHotSpotPoint)(const Point&) = &Element::SetHotSpot;
    void (Element::*setHotSpotXY)(float, float) = &Element::SetHotSpot;
    // Only the single-float SetScale overload is bound, and it serves both the SetScale method and
    // the scale property; scaleX and scaleY have their own getter and setter pairs.
    void (Element::*setScale)(float) = &Element::SetScale;
    // GetHotSpot is bound only inside the center property, so scripts read the hot spot through
    // el.center and have no getter method for it.
    module(state)[
        class_<Element, wf::CompositeObject, ph::Pointer<Element>>("Element")
            .def("GetX", &Element::GetX)
            .def("SetX", &Element::SetX)
            .property("x", &Element::GetX, &Element::SetX)
            .property("center", &Element::GetHotSpot, setHotSpotPoint)
            .def("SetHotSpot", setHotSpotXY)
            .def("GetY", &Element::GetY)
            .def("SetY", &Element::SetY)
            .property("y", &Element::GetY, &Element::SetY)
            .def("GetZ", &Element::GetZ)
            .def("SetZ", &Element::SetZ)
            .property("z", &Element::GetZ, &Element::SetZ)
            .def("SetXY", &Element::SetXY)
            .def("GetScale", &Element::GetScale)
            .def("SetScale", setScale)
            .property("scale", &Element::GetScale, setScale)
            .def("GetScaleX", &Element::GetScaleX)
            .def("SetScaleX", &Element::SetScaleX)
            .property("scaleX", &Element::GetScaleX, &Element::SetScaleX)
            .def("GetScaleY", &Element::GetScaleY)
            .def("SetScaleY", &Element::SetScaleY)
            .property("scaleY", &Element::GetScaleY, &Element::SetScaleY)
            .def("SetScaleXY", &Element::SetScaleXY)
            .def("GetAngle", &Element::GetAngle)
            .def("SetAngle", &Element::SetAngle)
            .property("angle", &Element::GetAngle, &Element::SetAngle)
            .def("GetTransparency", &Element::GetTransparency)
            .def("SetTransparency", &Element::SetTransparency)
            .property("transparency", &Element::GetTransparency, &Element::SetTransparency)
            .def("GetOpacity", &Element::GetOpacity)
            .def("SetOpacity", &Element::SetOpacity)
            .property("opacity", &Element::GetOpacity, &Element::SetOpacity)
            .def("GetIgnoresMouse", &Element::GetIgnoresMouse)
            .def("SetIgnoresMouse", &Element::SetIgnoresMouse)
            .property("ignoresMouse", &Element::GetIgnoresMouse, &Element::SetIgnoresMouse)
            .def("GetIgnoresParentOpacity", &Element::GetIgnoresParentOpacity)
            .def("SetIgnoresParentOpacity", &Element::SetIgnoresParentOpacity)
            .property("ignoresParentOpacity", &Element::GetIgnoresParentOpacity,
                      &Element::SetIgnoresParentOpacity)
            .def("LinkTo", &Element::LinkTo)
            .def("linkWithoutOffset", &Element::linkWithoutOffset)
    ];
    return true;
}

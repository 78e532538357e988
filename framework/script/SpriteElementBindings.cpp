/*
 * Registers SpriteElement as a Lua class derived from Element. It can be constructed from Lua with
 * no arguments, and the framework's CreateSprite factory is registered alongside it. The function
 * returns false when the Element class is not registered yet.
 */
#include "framework/script/SpriteElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/SpriteElement.h"
#include "framework/script/RegisteredClass.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

bool RegisterSpriteElementBindings(lua_State* state)
{
    // The check comes before module(), so nothing is registered against a base that luabind does
    // not know.
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element",
                               "RegisterSpriteElementBindings"))
        return false;
    using namespace luabind;
    using wf::SpriteElement;
    // GetTexture is bound to the same GetAnimation method, so both Lua names return the same
    // animation. Each property reuses the getter and setter that are also bound by name, so
    // sprite.blendMode and sprite:GetBlendMode() read the same value.
    module(state)[
        class_<SpriteElement, wf::Element, ph::Pointer<SpriteElement>>("SpriteElement")
            .def(constructor<>())
            .def("GetAnimation", &SpriteElement::GetAnimation)
            .def("GetTexture", &SpriteElement::GetAnimation)
            .def("SetAnimation", &SpriteElement::SetAnimation)
            .def("UseGlobalMatrix", &SpriteElement::UseGlobalMatrix)
            .def("SetInstantDraw", &SpriteElement::SetInstantDraw)
            .def("GetBlendColor", &SpriteElement::GetBlendColor)
            .def("SetBlendColor", &SpriteElement::SetBlendColor)
            .property("blendColor", &SpriteElement::GetBlendColor, &SpriteElement::SetBlendColor)
            .def("GetBlendMode", &SpriteElement::GetBlendMode)
            .def("SetBlendMode", &SpriteElement::SetBlendMode)
            .property("blendMode", &SpriteElement::GetBlendMode, &SpriteElement::SetBlendMode)
            .def("GetHitTestBoundsOnly", &SpriteElement::GetHitTestBoundsOnly)
            .def("SetHitTestBoundsOnly", &SpriteElement::SetHitTestBoundsOnly)
            .property("hitTestBoundsOnly", &SpriteElement::GetHitTestBoundsOnly,
                      &SpriteElement::SetHitTestBoundsOnly),
        def("CreateSprite", &wf::CreateSprite)
    ];
    return true;
}

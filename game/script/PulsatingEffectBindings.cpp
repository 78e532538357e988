/*
 * Registers the pulsating effect on top of "BaseEffect". It can be constructed from Lua with four
 * arguments and has a switch for fading.
 */
#include "game/script/PulsatingEffectBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/effects/PulsatingEffect.h"

#include <luabind/scope.hpp>

bool RegisterPulsatingEffectBindings(lua_State* state)
{
    using namespace luabind;
    // GUIEffect's typeid is used because that C++ class is the one registered under the name
    // "BaseEffect".
    if (!wf::IsClassRegistered(state, typeid(GUIEffect), "BaseEffect",
                               "RegisterPulsatingEffectBindings"))
        return false;
    module(state)[
        class_<PulsatingEffect, GUIEffect, ph::Pointer<PulsatingEffect>>("PulsatingEffect")
            .def(constructor<float, float, int, bool>())
            .def("SetFading", &PulsatingEffect::SetFading)
            .def("IsFading", &PulsatingEffect::IsFading)
    ];
    return true;
}

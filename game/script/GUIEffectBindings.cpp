/*
 * Exposes the base GUI effect to Lua as "BaseEffect", derived from the listener class so that
 * effects can act as event listeners, with read-only queries of its timing.
 */
#include "game/script/GUIEffectBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/events/EventDispatcher.h"
#include "game/effects/GUIEffect.h"

#include <luabind/scope.hpp>

namespace {

int GetRepeatCount(const GUIEffect& effect)
{
    // A looped effect reports -1 in place of its stored count; for example, a looped effect with a
    // count of 3 gives -1, and an unlooped one gives 3.
    return effect.IsLooped() ? -1 : effect.GetRepeatCount();
}

} // namespace

bool RegisterGUIEffectBindings(lua_State* state)
{
    using namespace luabind;
    if (!wf::IsClassRegistered(state, typeid(gf::EventListener), "EventListener",
                               "RegisterGUIEffectBindings"))
        return false;
    module(state)[
        class_<GUIEffect, gf::EventListener, ph::Pointer<GUIEffect>>("BaseEffect")
            .def("IsSuspendTarget", &GUIEffect::IsSuspendTarget)
            .def("GetDuration", &GUIEffect::GetDuration)
            .def("GetRepeatCount", &GetRepeatCount)
            .def("IsLooped", &GUIEffect::IsLooped)
    ];
    return true;
}

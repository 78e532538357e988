/*
 * Registers ParticleSystem under Element together with a global factory. The MoveTo and
 * SetEmiterRect wrappers check every number first and throw, which the binding layer turns into a
 * script error. A NaN or an infinity therefore never reaches the system.
 */
#include "framework/script/ParticleSystemBindings.h"

#include "foundation/Log.h"
#include "foundation/ScriptBinding.h"
#include "framework/media/ParticleSystem.h"
#include "framework/script/RegisteredClass.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

#include <cmath>
#include <stdexcept>

namespace {

using wf::ParticleSystem;

// All values are checked before the caller does anything, so a failed call changes nothing. For
// example, MoveTo(0/0, 5) throws "MoveTo: a number is not finite".
void RequireFinite(const char* function, std::initializer_list<float> values)
{
    for (float value : values) {
        if (!std::isfinite(value))
            throw std::invalid_argument(std::string(function) + ": a number is not finite");
    }
}

wf::ParticleSystem* CreateParticleSystem(const ph::string& definitionName, pr::Animation* sprite)
{
    // Without a sprite the system is not built: the error is logged and Lua gets nil.
    if (!sprite) {
        PH_LOG(ph::kLogError) << "CreateParticleSystem(" << definitionName << "): no sprite";
        return nullptr;
    }
    return ph::Autorelease(new ParticleSystem(definitionName, sprite));
}

void MoveTo(ParticleSystem* self, float x, float y)
{
    RequireFinite("MoveTo", {x, y});
    self->MoveTo(x, y);
}

// Both SetEmiterRect forms report errors under the same name. luabind picks this one when Lua
// passes four numbers and the ellipse flag.
void SetEmiterRectXY(ParticleSystem* self, float x, float y, float w, float h, bool ellipse)
{
    RequireFinite("SetEmiterRect", {x, y, w, h});
    self->SetEmiterRect(x, y, w, h, ellipse);
}

void SetEmiterRect(ParticleSystem* self, const ph::Rect_t<float>& rect, bool ellipse)
{
    RequireFinite("SetEmiterRect", {rect.x, rect.y, rect.width, rect.height});
    self->SetEmiterRect(rect, ellipse);
}

} // namespace

bool RegisterParticleSystemBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element",
                               "RegisterParticleSystemBindings"))
        return false;
    using namespace luabind;
    module(state)[
        class_<ParticleSystem, wf::Element, ph::Pointer<ParticleSystem>>("ParticleSystem")
            .def("MoveTo", &MoveTo)
            .def("Fire", &ParticleSystem::Fire)
            .def("GetParticleSprite", &ParticleSystem::GetParticleSprite)
            .def("SetEmiterRect", &SetEmiterRectXY)
            .def("SetEmiterRect", &SetEmiterRect)
            .def("GetEmiterRect", &ParticleSystem::GetEmiterRect),
        def("CreateParticleSystem", &CreateParticleSystem)
    ];
    return true;
}

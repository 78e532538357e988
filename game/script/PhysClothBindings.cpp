/*
 * Registers the physics cloth for Lua as an element that scripts construct directly from a texture
 * and simulation parameters, with methods to start and stop wind.
 */
#include "game/script/PhysClothBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/scenery/PhysCloth.h"
#include "render/Animation.h"

#include <luabind/scope.hpp>

bool RegisterPhysClothBindings(lua_State* state)
{
    // This check comes first because the class names "Element" as its luabind base.
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element", "RegisterPhysClothBindings"))
        return false;
    using namespace luabind;
    using gf::PhysCloth;
    module(state)[
        class_<PhysCloth, wf::Element, ph::Pointer<PhysCloth>>("PhysCloth")
            .def(constructor<pr::Animation*, int, int, float, float, float, float, float, bool>())
            .def("applyWind", &PhysCloth::applyWind)
            .def("cancelWind", &PhysCloth::cancelWind)
    ];
    return true;
}

/*
 * Registers the Lua class "DistortionMesh" on top of "SpriteElement" and returns false,
 * registering nothing, when that base is not registered yet.
 */
#include "game/script/DistortionMeshBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/SpriteElement.h"
#include "framework/script/RegisteredClass.h"
#include "game/scenery/DistortionMesh.h"
#include "render/Animation.h"

#include <luabind/scope.hpp>

bool RegisterDistortionMeshBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::SpriteElement), "SpriteElement",
                               "RegisterDistortionMeshBindings"))
        return false;
    using namespace luabind;
    using gf::DistortionMesh;
    // Each overload of setDisplacement is bound to a typed member pointer so that each .def names
    // a single function. Lua then picks between them by argument count, 4 or 5.
    void (DistortionMesh::*fromGridPoint)(int, int, float, float) = &DistortionMesh::setDisplacement;
    void (DistortionMesh::*fromReference)(int, int, float, float, int) = &DistortionMesh::setDisplacement;
    module(state)[
        class_<DistortionMesh, wf::SpriteElement, ph::Pointer<DistortionMesh>>("DistortionMesh")
            .def(constructor<pr::Animation*, int, int>())
            .def("setDisplacement", fromGridPoint)
            .def("setDisplacement", fromReference)
    ];
    return true;
}

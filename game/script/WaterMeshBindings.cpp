/*
 * Registers the Lua class WaterMesh, derived from DistortionMesh and held through ph::Pointer,
 * with a six-argument constructor and getters and setters for amplitude, frequency and wave
 * length. Unlike the widget classes, it is built directly from Lua rather than through a factory
 * function. The base class must already be registered; if it is not, false is returned and nothing
 * is registered.
 */
#include "game/script/WaterMeshBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/scenery/DistortionMesh.h"
#include "game/scenery/WaterMesh.h"
#include "render/Animation.h"

#include <luabind/scope.hpp>

bool RegisterWaterMeshBindings(lua_State* state)
{
    // Checked before the using-declarations and before module(). On failure, WaterMesh stays
    // unregistered.
    if (!wf::IsClassRegistered(state, typeid(gf::DistortionMesh), "DistortionMesh",
                               "RegisterWaterMeshBindings"))
        return false;
    using namespace luabind;
    using gf::WaterMesh;
    // The constructor takes its arguments by position: an animation pointer, two ints and three
    // floats. A Lua call must supply all six in that order.
    module(state)[
        class_<WaterMesh, gf::DistortionMesh, ph::Pointer<WaterMesh>>("WaterMesh")
            .def(constructor<pr::Animation*, int, int, float, float, float>())
            .def("setAmplitude", &WaterMesh::setAmplitude)
            .def("getAmplitude", &WaterMesh::getAmplitude)
            .def("setFrequency", &WaterMesh::setFrequency)
            .def("getFrequency", &WaterMesh::getFrequency)
            .def("setWaveLength", &WaterMesh::setWaveLength)
            .def("getWaveLength", &WaterMesh::getWaveLength)
    ];
    return true;
}

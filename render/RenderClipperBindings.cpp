/*
 * Registers RenderClipper's three methods with Lua as member functions bound straight to the C++
 * members; registration always reports success.
 */
#include "render/RenderClipperBindings.h"

#include "foundation/ScriptBinding.h"
#include "render/RenderClipper.h"

#include <luabind/scope.hpp>

bool RegisterRenderClipperBindings(lua_State* state)
{
    using namespace luabind;
    module(state)[
        class_<pr::RenderClipper>("RenderClipper")
            .def("SetClippingRect", &pr::RenderClipper::SetClippingRect)
            .def("ResetClippingRect", &pr::RenderClipper::ResetClippingRect)
            .def("AssignClippingRect", &pr::RenderClipper::AssignClippingRect)
    ];
    return true;
}

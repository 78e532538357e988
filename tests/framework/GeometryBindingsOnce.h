#pragma once

// Several test fixtures of this program need "Point" and "Rect"; the binding
// layer refuses a second registration, so each registers them only when no
// other fixture did yet.

#include "foundation/GeometryBindings.h"
#include "foundation/ScriptObjectViews.h"
#include "foundation/Vector.h"

#include <luabind/class.hpp>

namespace test {

inline bool EnsureGeometryBindings(lua_State* state)
{
    using luabind::detail::class_registry;
    if (class_registry::get_registry(state)->find_class(luabind::type_id(typeid(ph::Vector<float>))))
        return true;
    return RegisterGeometryBindings(state);
}

} // namespace test

#pragma once

#include <lua.hpp>
#include <luabind/object.hpp>

namespace gf {

// The engine object of class T (or derived) that a Lua value holds; null for
// nil and for any other value.
template <class T>
T* ScriptObjectAs(const luabind::object& value)
{
    if (!value.is_valid() || luabind::type(value) != LUA_TUSERDATA)
        return nullptr;
    try {
        return luabind::object_cast<T*>(value);
    } catch (const luabind::cast_failed&) {
        return nullptr;
    }
}

} // namespace gf

#pragma once

#include "foundation/Pointer.h"

#include <luabind/detail/make_instance.hpp>
#include <luabind/object.hpp>
#include <luabind/wrapper_base.hpp>

#include <cstring>
#include <type_traits>

namespace wf {

// Has Lua made this script-extensible object (so that it has a Lua self,
// alive or collected)? One made by C++ has none.
inline bool HasScriptSelf(const luabind::wrap_base& wrapper)
{
    // The link has no query for that, and asking a link that was never set
    // for its state aborts. Its one member is the pointer to its data, null
    // until the binding layer links it when Lua constructs the object.
    const luabind::weak_ref& link = luabind::detail::wrap_access::ref(wrapper);
    static_assert(sizeof(luabind::weak_ref) == sizeof(void*), "one pointer");
    static_assert(std::is_standard_layout<luabind::weak_ref>::value, "first member readable");
    void* data = nullptr;
    std::memcpy(&data, &link, sizeof(data));
    return data != nullptr;
}

// A pointer to a script-extensible engine object (counted, with the binding
// layer's wrapper base).
template <class A>
constexpr bool kIsScriptExtensiblePointer =
    std::is_pointer<A>::value &&
    std::is_base_of<luabind::wrap_base, std::remove_cv_t<std::remove_pointer_t<A>>>::value;

// Such an object made by C++ has no Lua self for the binding layer to push,
// which it cannot handle (it aborts). This pushes a new Lua value for it that
// holds a counted reference; its class must be registered with ph::Pointer
// as the holder.
template <class T>
void PushWithoutScriptSelf(lua_State* state, T* object)
{
    luabind::detail::make_instance(state, ph::Pointer<std::remove_cv_t<T>>(object));
}

} // namespace wf

/*
 * Answers whether luabind already knows a C++ type in one Lua state, and logs a named error when
 * it does not.
 */
#include "framework/script/RegisteredClass.h"

#include "foundation/Log.h"

#include <luabind/class.hpp>

namespace wf {

bool IsClassRegistered(lua_State* state, const std::type_info& type, const char* luaName,
                       const char* registrar)
{
    using luabind::detail::class_registry;
    if (class_registry::get_registry(state)->find_class(luabind::type_id(type)))
        return true;
    // The log line reads, for example: RegisterListViewBindings: "GUIControl" is not registered
    PH_LOG(ph::kLogError) << registrar << ": \"" << luaName << "\" is not registered";
    return false;
}

} // namespace wf

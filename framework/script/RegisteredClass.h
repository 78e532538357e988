#pragma once

#include <typeinfo>

struct lua_State;

namespace wf {

// Is the class already registered with the binding layer? Registering a
// class before its base would crash inside the binding library, so each
// registration function checks its bases first; false is logged, naming the
// missing Lua class and the registration function that needed it.
bool IsClassRegistered(lua_State* state, const std::type_info& type, const char* luaName,
                       const char* registrar);

} // namespace wf

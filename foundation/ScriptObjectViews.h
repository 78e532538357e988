#pragma once

// Lua values made from raw pointers to counted objects (a bound function's
// raw result, an argument a callback is given) hold no reference: the object
// may die while a script still keeps such a value. Each one is noted when
// it is made, and the object's destructor detaches every noted value (as a
// wrapper detaches its Lua self), so a script that uses one afterwards gets
// a script error ("attempt to index a userdata value") instead of reaching
// freed memory.
//
// The binding layer makes those values through make_instance; the overload
// below is found by argument-dependent lookup for every class derived from
// ph::RefCounter, and is more specialised than the generic one. Every file
// that hands objects to Lua includes this header (through ScriptBinding.h,
// ScriptEngineCalls.h or ScriptArgument.h).

#include "foundation/RefCounter.h"

#include <luabind/detail/make_instance.hpp>

#include <type_traits>

struct lua_State;

namespace wf {

// Notes the value on top of the stack as a view of the object.
void NoteScriptView(lua_State* state, const ph::RefCounter* object);

// The state whose noted values are detached; null while none may be touched
// (the state is closing). Set by the script engine.
void SetScriptViewState(lua_State* state);

} // namespace wf

namespace ph {

template <class T>
std::enable_if_t<std::is_base_of<RefCounter, T>::value> make_instance(lua_State* state, T* object)
{
    luabind::detail::make_instance<T*>(state, object);
    wf::NoteScriptView(state, object);
}

} // namespace ph

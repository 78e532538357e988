#include "game/script/ScriptAdoption.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptBinding.h"
#include "foundation/ScriptSelf.h"

#include <luabind/adopt_policy.hpp>
#include <luabind/detail/object_rep.hpp>

#include <cstring>
#include <type_traits>

namespace gf {

bool HasScriptSelf(const luabind::wrap_base& wrapper)
{
    return wf::HasScriptSelf(wrapper);
}

void AdoptScriptObject(const luabind::object& value, ph::RefCounter* object)
{
    auto* wrapper = dynamic_cast<luabind::wrap_base*>(object);
    lua_State* state = value.interpreter();
    if (!wrapper || !state || !HasScriptSelf(*wrapper))
        return;
    // A wrapper that holds its Lua self already was taken over before.
    if (luabind::detail::wrap_access::ref(*wrapper).m_strong_ref.is_valid())
        return;
    wf::LuaStackGuard guard(state);
    value.push(state);
    luabind::detail::object_rep* rep = luabind::detail::get_instance(state, -1);
    if (!rep)
        return;
    // The value's holder gives its reference to us (ph::release_ownership),
    // the wrapper makes its link to the Lua self strong, and the reference
    // we were given goes: the engine holds its own.
    rep->release();
    luabind::detail::adjust_backref_ownership(object, boost::mpl::true_());
    object->Release();
}

void DetachScriptSelf(const luabind::wrap_base& wrapper)
{
    if (!HasScriptSelf(wrapper))
        return;
    const luabind::wrapped_self_t& self = luabind::detail::wrap_access::ref(wrapper);
    // Only a wrapper that was taken over can die while its Lua value lives
    // on. One that its Lua value still owns dies from that value's own
    // finaliser, which is destroying the value already: finalising it again
    // would free the holder twice (and while the state closes, the weak link
    // still finds the value).
    if (!self.m_strong_ref.is_valid())
        return;
    lua_State* state = self.state();
    wf::LuaStackGuard guard(state);
    self.get(state);
    if (!lua_isuserdata(state, -1) || !luabind::detail::get_instance(state, -1))
        return;
    // The binding layer's own finaliser of the value: it destroys the value's
    // holder and takes the value's metatable away, so any later use is a
    // script error ("attempt to index a userdata value") and collecting the
    // value frees nothing twice.
    if (luaL_getmetafield(state, -1, "__gc")) {
        lua_pushvalue(state, -2);
        lua_pcall(state, 1, 0, 0);
    }
}

} // namespace gf

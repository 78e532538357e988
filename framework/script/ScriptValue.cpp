/*
 * Keeps a Lua value alive through a registry reference taken on the main thread. Copies take a
 * reference of their own, moves hand theirs over, and Release gives it back. A null state_ marks
 * nil, so a nil or absent value takes no reference and Push gives nil for it.
 */
#include "framework/script/ScriptValue.h"

#include <lua.hpp>

#include <utility>

namespace wf {

// The header sets ref_ to -2 without including lua.hpp, and this keeps that literal equal to
// LUA_NOREF.
static_assert(LUA_NOREF == -2, "ScriptValue.h spells LUA_NOREF out");

namespace {

lua_State* MainThread(lua_State* state)
{
    // The registry stores the main thread at LUA_RIDX_MAINTHREAD, so reading it back from any
    // coroutine gives the thread that lives as long as the whole state.
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(state, -1);
    lua_pop(state, 1);
    return main;
}

} // namespace

ScriptValue::ScriptValue(lua_State* state, int index)
{
    if (lua_isnoneornil(state, index))
        return;
    truthy_ = lua_toboolean(state, index) != 0;
    lua_pushvalue(state, index);
    ref_ = luaL_ref(state, LUA_REGISTRYINDEX);
    state_ = MainThread(state);
}

ScriptValue::ScriptValue(const ScriptValue& other) : truthy_(other.truthy_)
{
    if (!other.state_)
        return;
    other.Push(other.state_);
    ref_ = luaL_ref(other.state_, LUA_REGISTRYINDEX);
    state_ = other.state_;
}

ScriptValue::ScriptValue(ScriptValue&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)),
      ref_(std::exchange(other.ref_, LUA_NOREF)),
      truthy_(std::exchange(other.truthy_, false))
{
}

ScriptValue& ScriptValue::operator=(const ScriptValue& other)
{
    // Copies first and then move-assigns, so the old reference is released only after the new one
    // has been taken.
    if (this != &other)
        *this = ScriptValue(other);
    return *this;
}

ScriptValue& ScriptValue::operator=(ScriptValue&& other) noexcept
{
    if (this != &other) {
        Release();
        state_ = std::exchange(other.state_, nullptr);
        ref_ = std::exchange(other.ref_, LUA_NOREF);
        truthy_ = std::exchange(other.truthy_, false);
    }
    return *this;
}

ScriptValue::~ScriptValue()
{
    Release();
}

void ScriptValue::Release()
{
    if (state_)
        luaL_unref(state_, LUA_REGISTRYINDEX, ref_);
    state_ = nullptr;
    ref_ = LUA_NOREF;
    truthy_ = false;
}

bool ScriptValue::IsNil() const
{
    return state_ == nullptr;
}

void ScriptValue::Push(lua_State* state) const
{
    if (state_)
        lua_rawgeti(state, LUA_REGISTRYINDEX, ref_);
    else
        lua_pushnil(state);
}

} // namespace wf

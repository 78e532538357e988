#pragma once

struct lua_State;

namespace wf {

// A counted hold on one Lua value (a function, a table, a bound object): the
// value stays alive in the Lua registry while a ScriptValue refers to it and
// is released with the last copy. Kept free of the binding layer so engine
// headers can take script handlers; ScriptHandler.h makes one from a
// luabind::object.
//
// Every ScriptValue must be gone before the Lua state closes (see
// foundation/ScriptBinding.h on lifetime).
class ScriptValue {
public:
    // Nil.
    ScriptValue() = default;
    // The value at `index` of the state's stack (the stack is left as it is).
    // The hold is kept on the main thread, so a value handed over inside a
    // coroutine outlives the coroutine.
    ScriptValue(lua_State* state, int index);

    ScriptValue(const ScriptValue& other);
    ScriptValue(ScriptValue&& other) noexcept;
    ScriptValue& operator=(const ScriptValue& other);
    ScriptValue& operator=(ScriptValue&& other) noexcept;
    ~ScriptValue();

    // Neither nil nor false.
    bool IsTruthy() const { return truthy_; }
    bool IsNil() const;

    // Pushes the value (nil for an empty ScriptValue) onto the stack of
    // `state`, which must belong to the same Lua state.
    void Push(lua_State* state) const;

private:
    void Release();

    lua_State* state_ = nullptr; // the main thread; null for nil
    int ref_ = -2;               // registry reference (LUA_NOREF when nil)
    bool truthy_ = false;
};

} // namespace wf

#pragma once

#include "foundation/String.h"

#include <cstddef>

struct lua_State;

namespace wf {

// The process-wide owner of the one Lua state. Every script text, script file
// and call of a Lua function by name goes through here, and every failure is
// logged and turned into false (or a silent return): nothing reaches the
// caller as an exception. Each call leaves the Lua stack as it found it.
//
// The state opens Lua 5.2's standard libraries, the Lua 5.1 globals scripts
// still use (LuaCompat.h) and the binding layer; the conventions every
// binding follows are in ScriptBinding.h.
//
// Lifetime: built by the first Instance() call and closed at exit, after
// every function-local static built later. Anything holding a luabind::object
// must be gone by then (see ScriptBinding.h).
class ScriptEngine {
public:
    static ScriptEngine& Instance();

    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    lua_State* GetState() const { return state_; }

    // Closes the state, so that every Lua value and everything it holds is
    // released now (the application does this at exit, while the engine
    // objects those values refer to still exist), and opens a fresh one with
    // the libraries and the binding layer but no registrations, so the
    // engine never hands out a closed state.
    void CloseState();

    // Runs a chunk of Lua text; the chunk is named by its own text.
    bool DoString(const char* text);

    // Runs a Lua file given relative to the program's folder; with an archive
    // open in the file system, the entry of that name.
    bool DoFile(const ph::string& path);

    // Calls the global Lua function of that name and drops its results. A
    // missing function, a Lua error or an argument that cannot be converted
    // is logged; the caller carries on.
    void CallFunction(const ph::string& name);

    // Typed forms (arguments converted by the binding layer: registered
    // classes by pointer, numbers, strings). Defined in
    // foundation/ScriptEngineCalls.h, which brings in the binding layer.
    template <class A>
    void CallFunction(const ph::string& name, const A& a);
    template <class A, class B>
    void CallFunction(const ph::string& name, const A& a, const B& b);

    // The value on top of the Lua stack as text: a string as it is, a number
    // converted (in place), anything else empty.
    ph::string GetErrorMessage();

    // Logs prefix, "\n" and GetErrorMessage() as one error line.
    void LogLastError(const ph::string& prefix);
    void LogError(const ph::string& text);

    // The binding layer's message handler for protected calls: logs the
    // message and leaves the error value as it is.
    static int OnLuaError(lua_State* state);

private:
    ScriptEngine();
    void OpenState();
    ~ScriptEngine();

    // Loads and runs a chunk of the given size (binary chunks included).
    // Returns false after logging prefix and the message.
    bool RunChunk(const char* data, size_t size, const char* chunkName, const char* prefix);
    // RunChunk for text run as a string, with binding-layer errors caught.
    bool RunGuarded(const char* data, size_t size, const char* chunkName);

    // Shared tail of every CallFunction form: the caller pushes the
    // arguments and makes the call; failures are caught and logged here, with
    // luaErrorSuffix after the name for a Lua error.
    using Caller = void (*)(lua_State* state, const ph::string& name, const void* arguments);
    void CallProtected(const ph::string& name, Caller caller, const void* arguments,
                       const char* luaErrorSuffix);

    lua_State* state_ = nullptr;
};

} // namespace wf

#include "foundation/ScriptEngine.h"

#include "foundation/FileSystem.h"
#include "foundation/IInputStream.h"
#include "foundation/Log.h"
#include "foundation/LuaCompat.h"
#include "foundation/LuaStackGuard.h"
#include "foundation/RegularFile.h"
#include "foundation/ScriptObjectViews.h"

#include <lua.hpp>
#include <luabind/detail/call_function.hpp>
#include <luabind/error.hpp>
#include <luabind/open.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace wf {

namespace {

ph::string ErrorMessageAt(lua_State* L)
{
    if (lua_gettop(L) == 0)
        return ph::string();
    const int type = lua_type(L, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return ph::string();
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    return ph::string(text, length);
}

// Lua 5.2's standard libraries. coroutine and bit32 are libraries of their
// own in 5.2 (5.1 had them inside base or not at all).
const luaL_Reg kLibraries[] = {
    {"_G", luaopen_base},
    {LUA_LOADLIBNAME, luaopen_package},
    {LUA_COLIBNAME, luaopen_coroutine},
    {LUA_TABLIBNAME, luaopen_table},
    {LUA_IOLIBNAME, luaopen_io},
    {LUA_OSLIBNAME, luaopen_os},
    {LUA_STRLIBNAME, luaopen_string},
    {LUA_BITLIBNAME, luaopen_bit32},
    {LUA_MATHLIBNAME, luaopen_math},
    {LUA_DBLIBNAME, luaopen_debug},
};

} // namespace

ScriptEngine& ScriptEngine::Instance()
{
    // Destroyed at exit, after every function-local static built later.
    static ScriptEngine engine;
    return engine;
}

ScriptEngine::ScriptEngine()
{
    OpenState();
}

void ScriptEngine::CloseState()
{
    // Objects that die while the state closes leave its values alone.
    SetScriptViewState(nullptr);
    lua_close(state_);
    state_ = nullptr;
    OpenState();
}

void ScriptEngine::OpenState()
{
    state_ = luaL_newstate();
    for (const luaL_Reg& library : kLibraries) {
        luaL_requiref(state_, library.name, library.func, 1);
        lua_pop(state_, 1);
    }
    OpenLuaCompat(state_);
    luabind::open(state_);
    luabind::set_pcall_callback(&ScriptEngine::OnLuaError);
    SetScriptViewState(state_);
}

ScriptEngine::~ScriptEngine()
{
    SetScriptViewState(nullptr);
    lua_close(state_);
    state_ = nullptr;
}

bool ScriptEngine::RunChunk(const char* data, size_t size, const char* chunkName,
                            const char* prefix)
{
    // Results and error values are dropped, so a script run every frame
    // cannot grow the stack.
    LuaStackGuard guard(state_);
    int status = luaL_loadbuffer(state_, data, size, chunkName);
    if (status == LUA_OK)
        status = lua_pcall(state_, 0, LUA_MULTRET, 0);
    if (status != LUA_OK)
        LogLastError(prefix);
    return status == LUA_OK;
}

bool ScriptEngine::RunGuarded(const char* data, size_t size, const char* chunkName)
{
    LuaStackGuard guard(state_);
    try {
        return RunChunk(data, size, chunkName, "Lua do string error:");
    } catch (const luabind::cast_failed&) {
        LogError("script do string cast failed error:");
    } catch (const luabind::error&) {
        LogLastError("script do string runtime error:");
    } catch (const std::exception& e) {
        LogError(ph::string("script do string runtime error:\n") + e.what());
    }
    return false;
}

bool ScriptEngine::DoString(const char* text)
{
    if (!text) {
        LogError("Lua do string error:\nno text");
        return false;
    }
    return RunGuarded(text, std::strlen(text), text);
}

bool ScriptEngine::DoFile(const ph::string& path)
{
    ph::FileSystem* files = ph::FileSystem::Instance();
    if (files->IsArchiveOpen()) {
        ph::Pointer<ph::IInputStream> stream = files->OpenRead(path, false);
        if (!stream)
            return false;
        // The entry is not zero-terminated (and a compiled chunk holds zero
        // bytes): run exactly its bytes. The copy gives the chunk its name,
        // the text, as DoString does.
        const int size = std::max(0, stream->GetSize());
        ph::string text;
        if (const char* data = stream->GetData()) {
            text.assign(data, static_cast<size_t>(size));
        } else {
            text.resize(static_cast<size_t>(size));
            stream->Seek(0);
            text.resize(static_cast<size_t>(std::max(0, stream->Read(&text[0], size))));
        }
        return RunGuarded(text.data(), text.size(), text.c_str());
    }

    const ph::string fullPath = files->GetFullPath(path, false);
    // A FIFO or a device would block the program or never end.
    if (access(fullPath.c_str(), F_OK) == 0 && !ph::IsRegularFile(fullPath)) {
        LogError("Lua do file error:\ncannot read " + fullPath + ": not a regular file");
        return false;
    }
    LuaStackGuard guard(state_);
    bool ok = false;
    try {
        int status = luaL_loadfile(state_, fullPath.c_str());
        if (status == LUA_OK)
            status = lua_pcall(state_, 0, LUA_MULTRET, 0);
        ok = status == LUA_OK;
        if (!ok)
            LogLastError("Lua do file error:");
    } catch (const luabind::cast_failed&) {
        LogError("script do file cast failed error:");
    } catch (const luabind::error&) {
        LogLastError("script do file runtime error:");
    } catch (const std::exception& e) {
        LogError(ph::string("script do file runtime error:\n") + e.what());
    }
    return ok;
}

void ScriptEngine::CallFunction(const ph::string& name)
{
    CallProtected(
        name,
        [](lua_State* state, const ph::string& function, const void*) {
            luabind::call_function<void>(state, function.c_str());
        },
        nullptr, " runtime error");
}

void ScriptEngine::CallProtected(const ph::string& name, Caller caller, const void* arguments,
                                 const char* luaErrorSuffix)
{
    LuaStackGuard guard(state_);
    try {
        caller(state_, name, arguments);
    } catch (const luabind::error&) {
        // The message handler has already logged the Lua message.
        LogError("script call function " + name + luaErrorSuffix);
    } catch (const luabind::cast_failed&) {
        LogError("script call function " + name + " cast failed error");
    } catch (const std::exception& e) {
        // An argument the binding layer could not convert (an unregistered
        // class, for one) fails before Lua runs: log why, as a conversion.
        LogError(e.what());
        LogError("script call function " + name + " cast failed error");
    }
}

ph::string ScriptEngine::GetErrorMessage()
{
    return ErrorMessageAt(state_);
}

void ScriptEngine::LogLastError(const ph::string& prefix)
{
    PH_LOG(ph::kLogError) << prefix << "\n" << GetErrorMessage();
}

void ScriptEngine::LogError(const ph::string& text)
{
    PH_LOG(ph::kLogError) << text;
}

int ScriptEngine::OnLuaError(lua_State* state)
{
    // The handler runs on the failing thread, which may be a coroutine.
    PH_LOG(ph::kLogError) << ErrorMessageAt(state);
    return 1;
}

} // namespace wf

#pragma once

// Game scripts driven from tests: every binding registered once in the
// process-wide script state, in the program's order; a root object and a
// screen stack known to scripts as the globals "root" and "stack"; and a
// table "T" that each test starts empty.

#include "engine/Engine.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "foundation/ScriptObjectViews.h"
#include "framework/CompositeObject.h"
#include "framework/InputEvent.h"
#include "game/script/BindingRegistration.h"
#include "game/screens/ScreenStack.h"

#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <cmath>
#include <string>

namespace gametest {

// An input event of the type and key at (x, y), at a screen scale of 1.
inline wf::InputEvent MakeInputEvent(int type, int key, float x, float y)
{
    Engine_InputEvent raw{};
    raw.type = type;
    raw.key = key;
    raw.x = x;
    raw.y = y;
    return wf::InputEvent(raw, ph::Vector<float>(1.0f, 1.0f));
}

inline void RegisterBindingsOnce()
{
    static const bool registered = [] {
        RegisterAllBindings(test::State());
        return true;
    }();
    (void)registered;
}

class GameScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBindingsOnce();
        root = new wf::CompositeObject;
        root->Release();
        root->SetName("root");
        stack = new gf::ScreenStack(root.Get());
        stack->Release();
        luabind::globals(test::State())["root"] = root.Get();
        luabind::globals(test::State())["stack"] = stack.Get();
        ASSERT_TRUE(test::RunLua("T = {}"));
    }

    void TearDown() override
    {
        {
            ph::AutoreleasePool pool;
            stack.Reset();
            root->RemoveAllChildren();
        }
        test::RunLua("T = nil root = nil stack = nil");
        lua_gc(test::State(), LUA_GCCOLLECT, 0);
        root.Reset();
    }

    // Script code runs inside a pool, as it does in a frame.
    bool Run(const std::string& lua)
    {
        ph::AutoreleasePool pool;
        return test::RunLua(lua);
    }

    // Frames of a fixed step, each in its own pool.
    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            ph::AutoreleasePool pool;
            root->update(dt);
        }
    }

    // A Lua expression through tostring ("<error>" when it fails).
    std::string Text(const std::string& expression)
    {
        if (!Run("T._value = tostring(" + expression + ")"))
            return "<error>";
        lua_State* L = test::State();
        lua_getglobal(L, "T");
        lua_getfield(L, -1, "_value");
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 2);
        return value;
    }

    ph::Pointer<wf::CompositeObject> root;
    ph::Pointer<gf::ScreenStack> stack;
};

// Game scripts with an engine core open, as the scenery's pictures and
// physics need one.
class EngineGameScript : public GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        engine = Engine_Create();
    }
    void TearDown() override
    {
        GameScript::TearDown();
        engine->Release();
    }
    Engine* engine = nullptr;
};

} // namespace gametest

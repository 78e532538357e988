#pragma once

// A scene driven from Lua: the scene bindings registered in the program's
// order, a root element known to scripts as the global "root", and frames of
// a fixed step, each inside its own autorelease pool as the application runs
// them. Each test's Lua state lives in the global table "T" (emptied between
// tests), so tests do not see each other's values.

#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "foundation/ScriptObjectViews.h"
#include "framework/Element.h"
#include "framework/script/AnimatorBindings.h"
#include "framework/script/CompositeObjectBindings.h"
#include "framework/script/CompositionElementBindings.h"
#include "framework/script/CompositionSequenceBindings.h"
#include "framework/script/ElementBindings.h"
#include "framework/script/ObjectBindings.h"
#include "framework/script/SpriteElementBindings.h"
#include "framework/script/TimerBindings.h"
#include "framework/script/TweenBindings.h"
#include "render/RenderClipperBindings.h"
#include "render/SpriteBindings.h"

#include "tests/foundation/ScriptTestUtil.h"
#include "tests/framework/GeometryBindingsOnce.h"
#include "tests/framework/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <string>

namespace luascene {

// A plain element for scripts (the engine's own factories make sprites):
// autoreleased like every factory's result.
inline wf::Element* CreateTestElement()
{
    return ph::Autorelease(new wf::Element);
}

inline void RegisterSceneBindings()
{
    static const bool registered = [] {
        lua_State* L = test::State();
        luabind::module(L)[luabind::def("CreateTestElement", &CreateTestElement)];
        return RegisterObjectBindings(L) && RegisterCompositeObjectBindings(L) &&
               RegisterElementBindings(L) && RegisterSpriteBindings(L) &&
               RegisterSpriteElementBindings(L) && RegisterRenderClipperBindings(L) &&
               RegisterAnimatorBindings(L) && RegisterCompositionElementBindings(L) &&
               RegisterCompositionSequenceBindings(L) && RegisterTimerBindings(L) &&
               test::EnsureGeometryBindings(L) && RegisterTweenBindings(L);
    }();
    ASSERT_TRUE(registered);
}

class LuaScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSceneBindings();
        root = scenetest::Make<wf::Element>();
        root->SetName("root");
        luabind::globals(test::State())["root"] = root.Get();
        ASSERT_TRUE(test::RunLua("T = {}"));
    }

    void TearDown() override
    {
        test::RunLua("T = nil root = nil");
        lua_gc(test::State(), LUA_GCCOLLECT, 0);
        root->RemoveAllChildren();
        root.Reset();
    }

    // Script code runs inside a pool, like a script called from a frame.
    bool Run(const std::string& lua)
    {
        ph::AutoreleasePool pool;
        return test::RunLua(lua);
    }

    // Frames of a fixed step, each with its own pool.
    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            ph::AutoreleasePool pool;
            root->update(dt);
        }
    }

    // The value of a Lua expression as a number (NaN when it is none).
    double Number(const std::string& expression)
    {
        if (!Run("T._value = " + expression))
            return std::nan("");
        lua_State* L = test::State();
        lua_getglobal(L, "T");
        lua_getfield(L, -1, "_value");
        const double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : std::nan("");
        lua_pop(L, 2);
        return value;
    }

    // The value of a Lua expression through tostring.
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

    ph::Pointer<wf::Element> root;
};

} // namespace luascene

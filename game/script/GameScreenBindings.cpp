/*
 * Exposes game screens to Lua, derived from the script-facing "Screen" class. Besides object
 * creation, lookup and random selection, it adds a task slot and overridable mouse callbacks.
 * Lists of objects or indices from the screen are converted into Lua tables keyed from 1. Each
 * callback is bound together with a default, so a script class may override it while calls it does
 * not override still reach the C++ behaviour. Setting a task hands its Lua-made object to the
 * engine through AdoptScriptObject, but only once the screen actually holds it.
 */
#include "game/script/GameScreenBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/screens/GameObject.h"
#include "game/screens/GameScreen.h"
#include "game/script/ScriptAdoption.h"
#include "game/script/ScriptCast.h"
#include "game/screens/ScriptedScreen.h"
#include "game/events/Task.h"
#include "render/Animation.h"

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <stdexcept>
#include <vector>

namespace {

using gf::GameObject;
using gf::GameScreen;
using StringList = std::vector<ph::string>;

// Copies a vector into a new array-style table: the values {a, b} become table[1] = a and table[2]
// = b, and an empty vector gives an empty table.
template <class T>
luabind::object ToTable(lua_State* state, const std::vector<T>& values)
{
    luabind::object table = luabind::newtable(state);
    int key = 1;
    for (const T& value : values)
        table[key++] = value;
    return table;
}

// luabind fills the lua_State parameter with the calling state, so scripts pass only the screen,
// count and excludes.
luabind::object GetRandomObjects(lua_State* state, GameScreen& screen, int count,
                                 const StringList& excludes)
{
    return ToTable(state, screen.GetRandomObjects(count, excludes));
}

luabind::object GetRandomObjectsIndices(lua_State* state, GameScreen& screen, int count,
                                        const StringList& excludes)
{
    return ToTable(state, screen.GetRandomObjectsIndices(count, excludes));
}

luabind::object GetAllObjects(lua_State* state, GameScreen& screen)
{
    return ToTable(state, screen.GetAllObjects());
}

// Nil clears the task; anything but a task is a script error. A task the
// screen now holds is the screen's from here on.
void SetTask(GameScreen& screen, const luabind::object& value)
{
    // An absent or nil value clears the task instead of being cast.
    if (!value.is_valid() || luabind::type(value) == LUA_TNIL) {
        screen.SetTask(nullptr);
        return;
    }
    // Anything that does not convert to a task is rejected with a script error.
    gf::Task* task = gf::ScriptObjectAs<gf::Task>(value);
    if (!task)
        throw std::invalid_argument("SetTask: a task was expected");
    screen.SetTask(task);
    // The screen may decline the task. Adoption follows only when the screen now returns this same
    // pointer; otherwise the task stays owned by its Lua value.
    if (screen.GetTask() == task)
        gf::AdoptScriptObject(value, task);
}

} // namespace

bool RegisterGameScreenBindings(lua_State* state)
{
    using namespace luabind;
    // The Lua name "Screen" belongs to the ScriptedScreen binding, which must exist before
    // GameScreen can name it as its base.
    if (!wf::IsClassRegistered(state, typeid(gf::ScriptedScreen), "Screen",
                               "RegisterGameScreenBindings"))
        return false;
    using Point = GameScreen::Point;
    // onLeftMouseDown and onRightMouseDown are overloaded in C++, so these typed member pointers
    // pick the versions that take a point and give .def a single unambiguous function.
    bool (GameScreen::*leftDownPoint)(const Point&) = &GameScreen::onLeftMouseDown;
    bool (GameScreen::*rightDownPoint)(const Point&) = &GameScreen::onRightMouseDown;
    // A single default serves every game-object callback, since they all share its signature.
    const auto objectDefault = &GameScreen::default_onGameObject;
    // "RemoveObject" and "DestroyObject" below are the same C++ method exposed under two names.
    module(state)[
        class_<GameScreen, gf::ScriptedScreen, ph::Pointer<GameScreen>>("GameScreen")
            .def(constructor<const ph::string&>())
            .def("InstantDraw", &GameScreen::InstantDraw)
            .def("StencilOn", &GameScreen::StencilOn)
            .def("StencilOff", &GameScreen::StencilOff)
            .def("CreateObject", &GameScreen::CreateObject)
            .def("RemoveObject", &GameScreen::DestroyObject)
            .def("DestroyObject", &GameScreen::DestroyObject)
            .def("GetGameObjectByName", &GameScreen::GetGameObjectByName)
            .def("GetRandomObject", &GameScreen::GetRandomObject)
            .def("GetRandomObjects", &GetRandomObjects)
            .def("GetRandomObjectsIndices", &GetRandomObjectsIndices)
            .def("GetObjectAtIndex", &GameScreen::GetObjectAtIndex)
            .def("onGameObjectLeftDown", &GameScreen::onGameObjectLeftDown, objectDefault)
            .def("onGameObjectLeftUp", &GameScreen::onGameObjectLeftUp, objectDefault)
            .def("onGameObjectClick", &GameScreen::onGameObjectClick, objectDefault)
            .def("onGameObjectRightDown", &GameScreen::onGameObjectRightDown, objectDefault)
            .def("onGameObjectRightUp", &GameScreen::onGameObjectRightUp, objectDefault)
            .def("onLeftMouseDown", leftDownPoint, &GameScreen::default_onMouseDownPoint)
            .def("onRightMouseDown", rightDownPoint, &GameScreen::default_onMouseDownPoint)
            .def("onGameObjectMouseIn", &GameScreen::onGameObjectMouseIn, objectDefault)
            .def("onGameObjectMouseOut", &GameScreen::onGameObjectMouseOut, objectDefault)
            .def("GetTask", &GameScreen::GetTask)
            .def("SetTask", &SetTask)
            .def("SetObjectsRoot", &GameScreen::SetObjectsRoot)
            .def("GetAllObjects", &GetAllObjects)
    ];
    return true;
}

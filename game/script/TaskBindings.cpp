/*
 * Registers the Lua class Task, with bases EventDispatcher and RefCounter and ph::Pointer as
 * holder, so that scripts can build trees of tasks. Free-function adapters handle the calls that
 * take raw Lua values. AddSubtask checks its argument and moves ownership of the subtask to the
 * parent once the parent has accepted it. The two SetOnCompleteAction overloads store either a
 * function name, or a method name with a target. OnComplete, OnSubtaskChanges and Evaluate are
 * bound with default implementations, which is what lets Lua subclasses override them.
 */
#include "game/script/TaskBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"
#include "game/events/EventDispatcher.h"
#include "game/script/ScriptAdoption.h"
#include "game/script/ScriptCast.h"
#include "game/events/Task.h"

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <stdexcept>

namespace {

using gf::Task;

// The task comes by reference, as every method's object: called without
// it, a script error. Nil adds nothing; anything but a task is a script
// error. A task the parent now lists is the parent's from here on.
void AddSubtask(Task& parent, const luabind::object& value)
{
    // An absent or nil argument returns before any cast, so passing nothing is a no-op rather than
    // an error.
    if (!value.is_valid() || luabind::type(value) == LUA_TNIL)
        return;
    // ScriptObjectAs gives null both for non-userdata and for userdata of another class. Both
    // cases end in the same invalid_argument below.
    Task* subtask = gf::ScriptObjectAs<Task>(value);
    if (!subtask)
        throw std::invalid_argument("AddSubtask: a task was expected");
    parent.AddSubtask(subtask);
    // Adoption happens only when the parent really became the subtask's parent. If
    // Task::AddSubtask left it unset, the Lua value keeps ownership.
    if (subtask->GetParentTask() == &parent)
        gf::AdoptScriptObject(value, subtask);
}

void SetFunctionAction(Task& task, const ph::string& functionName)
{
    task.SetOnCompleteAction(functionName);
}

void SetMethodAction(Task& task, const ph::string& methodName, const luabind::object& target)
{
    // The Lua target is converted into a stored script value, so the task keeps the target
    // together with the method name.
    task.SetOnCompleteAction(methodName, wf::ToScriptValue(target));
}

ph::string GetName(const Task& task)
{
    // Returns a copy by value, so a later SetName does not change a string Lua already holds.
    return task.GetName();
}

} // namespace

bool RegisterTaskBindings(lua_State* state)
{
    using namespace luabind;
    // Both bases must already be registered. If either is missing, no part of Task is registered.
    if (!wf::IsClassRegistered(state, typeid(gf::EventDispatcher), "EventDispatcher",
                               "RegisterTaskBindings") ||
        !wf::IsClassRegistered(state, typeid(ph::RefCounter), "RefCounter",
                               "RegisterTaskBindings"))
        return false;
    // Each of the three callbacks is bound with a second pointer, the default_ member, which is
    // used when a Lua-derived class does not define that name. The two SetOnCompleteAction entries
    // form one Lua overload, chosen by the number and types of the arguments.
    module(state)[
        class_<Task, bases<gf::EventDispatcher, ph::RefCounter>, ph::Pointer<Task>>("Task")
            .def(constructor<const ph::string&>())
            .def("GetName", &GetName)
            .def("SetName", &Task::SetName)
            .def("SetComplete", &Task::SetComplete)
            .def("IsComplete", &Task::IsComplete)
            .property("complete", &Task::IsComplete, &Task::SetComplete)
            .def("IsSubtasksComplete", &Task::IsSubtasksComplete)
            .def("IsTotalComplete", &Task::IsTotalComplete)
            .def("OnComplete", &Task::OnComplete, &Task::default_OnComplete)
            .def("OnSubtaskChanges", &Task::OnSubtaskChanges, &Task::default_OnSubtaskChanges)
            .def("Evaluate", &Task::Evaluate, &Task::default_Evaluate)
            .def("GetParentTask", &Task::GetParentTask)
            .def("AddSubtask", &AddSubtask)
            .def("GetSubtasksNumber", &Task::GetSubtasksNumber)
            .def("GetSubtaskByIndex", &Task::GetSubtaskByIndex)
            .def("GetSubtaskByName", &Task::GetSubtaskByName)
            .def("SetOnCompleteAction", &SetFunctionAction)
            .def("SetOnCompleteAction", &SetMethodAction)
    ];
    return true;
}

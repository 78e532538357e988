#pragma once

struct lua_State;

// Registers the script class "Task" (Lua bases "EventDispatcher" and
// "RefCounter", which must be registered first), constructed with a name;
// script classes derive their tasks from it. Methods "GetName", "SetName",
// "SetComplete"(bool), "IsComplete", the property "complete" (read and
// write), "IsSubtasksComplete", "IsTotalComplete", "GetParentTask",
// "AddSubtask"(task) (the parent takes the task over from its Lua value),
// "GetSubtasksNumber", "GetSubtaskByIndex"(index from 0),
// "GetSubtaskByName"(name), "SetOnCompleteAction"(functionName) and
// "SetOnCompleteAction"(methodName, target). The callbacks the engine calls,
// with the default a script class gets for a name it does not define:
//   OnComplete()         the info line "I'm <name> complette."
//   OnSubtaskChanges()   complete once every subtask is complete, incomplete
//                        when one is not (a task without subtasks is left)
//   Evaluate()           nothing (the engine never calls it)
bool RegisterTaskBindings(lua_State* state);

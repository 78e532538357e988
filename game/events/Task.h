#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"
#include "framework/script/InvocationArg.h"
#include "game/events/EventDispatcher.h"

#include <luabind/wrapper_base.hpp>

#include <vector>

namespace wf {
class ScriptValue;
} // namespace wf

namespace gf {

// One objective of the player's task tree: a name, a complete flag, the
// subtasks (each held by one reference), a plain link to the parent, and an
// action run when the task completes. Completing a task runs its action,
// lets the parent re-evaluate itself ("OnSubtaskChanges") and then calls the
// task's own "OnComplete". By default a parent completes once all its
// subtasks are complete.
//
// Script classes derive from "Task": "Evaluate", "OnSubtaskChanges" and
// "OnComplete" call the Lua method of their own name on the task's Lua
// object, and each name has a registered default (see RegisterTaskBindings).
// A Lua error there, or a task whose Lua object is gone, raises
// ScriptCallbackFailure out of the operation that called it. A task made by
// C++ has no Lua object and runs the defaults.
class Task : public ph::RefCounter, public luabind::wrap_base, public EventDispatcher {
public:
    using Action = wf::InvocationArg<Task*>;

    explicit Task(const ph::string& name);
    ~Task() override;

    const ph::string& GetName() const { return name_; }
    void SetName(const ph::string& name) { name_ = name; }

    bool IsComplete() const { return complete_; }
    // Only a change does anything. To true: the action (the flag still
    // clear), the flag, the parent's "OnSubtaskChanges", then "OnComplete".
    // To false: the flag only; nobody is told.
    void SetComplete(bool complete);
    // True without subtasks; otherwise every direct subtask's own flag.
    bool IsSubtasksComplete() const;
    bool IsTotalComplete() const { return complete_ && IsSubtasksComplete(); }

    // Appends the subtask (moving it from its former parent) and calls
    // "OnSubtaskChanges". Null and a subtask already listed change nothing;
    // the task itself or one above it in the tree is refused with an error
    // line, as it would make the tree a cycle.
    void AddSubtask(Task* subtask);
    // Clears the subtask's parent link and lets it go.
    void RemoveSubtask(Task* subtask);
    // Null when the parent is gone.
    Task* GetParentTask() const { return parent_; }
    int GetSubtasksNumber() const { return static_cast<int>(subtasks_.size()); }
    Task* GetSubtaskByIndex(unsigned index) const;
    // The first subtask of that name; null when none has it.
    Task* GetSubtaskByName(const ph::string& name) const;

    // The action is called with the task when it completes; an action set
    // on a complete task runs at once. Lua failures in it are logged and
    // the completion goes on.
    void SetOnCompleteAction(Action* action);
    // The global Lua function of that name.
    void SetOnCompleteAction(const ph::string& functionName);
    // target[methodName](target, task).
    void SetOnCompleteAction(const ph::string& methodName, const wf::ScriptValue& target);

    virtual void Evaluate();
    virtual void OnSubtaskChanges();
    virtual void OnComplete();

    // The defaults registered for the callback names.
    static void default_Evaluate(Task*) {}
    static void default_OnSubtaskChanges(Task* self) { self->Reevaluate(); }
    static void default_OnComplete(Task* self);

private:
    // The default rule: a task with subtasks is complete when they all are.
    void Reevaluate();
    // Action, flag, parent's re-evaluation, own "OnComplete".
    void Complete();
    // Calls the Lua method name; a task that Lua never made runs its default.
    void CallScript(const char* name, void (*fallback)(Task*));

    ph::string name_;
    bool complete_ = false;
    std::vector<ph::Pointer<Task>> subtasks_;
    Task* parent_ = nullptr;
    ph::Pointer<Action> action_;
};

} // namespace gf

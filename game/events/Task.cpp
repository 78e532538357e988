/*
 * Implements the task tree. Completion runs through Complete, which calls the action and then the
 * parent's OnSubtaskChanges. The parent's default Reevaluate may complete the parent in turn, so
 * one completion can climb the tree. Script callbacks go through CallScript, which chooses between
 * the Lua method and the C++ default. Subtasks are held by reference and point back through a
 * plain parent link, which the destructor and RemoveSubtask clear.
 */
#include "game/events/Task.h"

#include "foundation/Log.h"
#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"
#include "framework/script/ScriptNamedInvocationArg.h"
#include "framework/script/ScriptNamedInvocationTargetArg.h"
#include "game/script/ScriptAdoption.h"
#include "game/script/ScriptCallbackError.h"

#include <lua.hpp>
#include <luabind/error.hpp>
#include <luabind/object.hpp>

#include <algorithm>
#include <cinttypes>
#include <cstdint>

namespace gf {

namespace {

ph::string AddressText(const void* address)
{
    return ph::Format("0x%08" PRIXPTR, reinterpret_cast<uintptr_t>(address));
}

} // namespace

Task::Task(const ph::string& name) : name_(name)
{
    PH_LOG(ph::kLogInfo) << "+++++ created Task [" << AddressText(this) << "] {" << name_ << "}";
}

Task::~Task()
{
    PH_LOG(ph::kLogInfo) << "----- deleted Task [" << AddressText(this) << "] {" << name_ << "}";
    DetachScriptSelf(*this);
    action_.Reset();
    // Subtasks that live on (held by Lua or a screen) must not reach this
    // task through their parent link.
    std::vector<ph::Pointer<Task>> subtasks;
    subtasks.swap(subtasks_);
    for (const ph::Pointer<Task>& subtask : subtasks)
        if (subtask->parent_ == this)
            subtask->parent_ = nullptr;
}

void Task::CallScript(const char* name, void (*fallback)(Task*))
{
    if (!HasScriptSelf(*this)) {
        fallback(this);
        return;
    }
    const luabind::wrapped_self_t& self = luabind::detail::wrap_access::ref(*this);
    lua_State* state = self.state();
    // A failed call leaves its message on the stack.
    wf::LuaStackGuard guard(state);
    self.get(state);
    // A nil self means the task's Lua object was collected while the C++ task lived on, so the
    // call is refused instead of made.
    const bool alive = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (!alive)
        throw ScriptCallbackFailure("Attempt to call nonexistent function");
    try {
        // Asking for the (ignored) result keeps the call out of a destructor,
        // where an error could not leave.
        call<luabind::object>(name);
    } catch (const luabind::error&) {
        throw ScriptCallbackFailure(wf::ScriptEngine::Instance().GetErrorMessage());
    }
}

void Task::Evaluate()
{
    CallScript("Evaluate", &Task::default_Evaluate);
}

void Task::OnSubtaskChanges()
{
    CallScript("OnSubtaskChanges", &Task::default_OnSubtaskChanges);
}

void Task::OnComplete()
{
    CallScript("OnComplete", &Task::default_OnComplete);
}

void Task::default_OnComplete(Task* self)
{
    PH_LOG(ph::kLogInfo) << "I'm " << self->name_ << " complette.";
}

void Task::SetComplete(bool complete)
{
    // Repeating the current value does nothing, so a complete task runs its action and OnComplete
    // again only after first being set false.
    if (complete == complete_)
        return;
    if (complete)
        Complete();
    else
        complete_ = false;
}

void Task::Complete()
{
    // The scripts called below may drop the last references to this task
    // and to its parent.
    const ph::Pointer<Task> keepAlive(this);
    // The action is copied into a local reference so that it survives even if, while running, it
    // replaces or clears this task's action_.
    if (const ph::Pointer<Action> action = action_)
        action->Invoke(this);
    complete_ = true;
    // The parent is taken into a counted local because parent_ is a plain pointer, and the
    // parent's re-evaluation may complete it and drop its last reference.
    if (const ph::Pointer<Task> parent = parent_)
        parent->OnSubtaskChanges();
    OnComplete();
}

void Task::Reevaluate()
{
    // A leaf task completes only through SetComplete; without this check, IsSubtasksComplete would
    // return true for it and complete it here.
    if (subtasks_.empty())
        return;
    const bool all = IsSubtasksComplete();
    // Example: with three subtasks, the last one just completed, all is true while complete_ is
    // false, so Complete runs. If an incomplete subtask is added later, the flag clears without
    // any callback.
    if (all == complete_)
        return;
    if (all)
        Complete();
    else
        complete_ = false;
}

bool Task::IsSubtasksComplete() const
{
    return std::all_of(subtasks_.begin(), subtasks_.end(),
                       [](const ph::Pointer<Task>& subtask) { return subtask->complete_; });
}

void Task::AddSubtask(Task* subtask)
{
    if (!subtask)
        return;
    // Walks up from this task: meeting the subtask here or above would close a loop. Example: with
    // A above B, B->AddSubtask(A) meets A on the second step.
    for (const Task* above = this; above; above = above->parent_) {
        if (above == subtask) {
            PH_LOG(ph::kLogError) << "AddSubtask: {" << subtask->name_
                                  << "} cannot become a subtask of itself or of a task below it ({"
                                  << name_ << "})";
            return;
        }
    }
    for (const ph::Pointer<Task>& listed : subtasks_)
        if (listed.Get() == subtask)
            return;
    // Both are held across the move, because removal from the former parent drops that parent's
    // reference, which may be the subtask's last one.
    const ph::Pointer<Task> keepAlive(this);
    const ph::Pointer<Task> held(subtask);
    if (const ph::Pointer<Task> former = subtask->parent_)
        former->RemoveSubtask(subtask);
    subtask->parent_ = this;
    subtasks_.push_back(held);
    OnSubtaskChanges();
}

void Task::RemoveSubtask(Task* subtask)
{
    const auto found = std::find_if(subtasks_.begin(), subtasks_.end(),
                                    [&](const ph::Pointer<Task>& listed) {
                                        return listed.Get() == subtask;
                                    });
    if (found == subtasks_.end())
        return;
    // Erased first, released after: the subtask's destructor must find this
    // list settled.
    const ph::Pointer<Task> removed = *found;
    subtasks_.erase(found);
    removed->parent_ = nullptr;
}

Task* Task::GetSubtaskByIndex(unsigned index) const
{
    return index < subtasks_.size() ? subtasks_[index].Get() : nullptr;
}

Task* Task::GetSubtaskByName(const ph::string& name) const
{
    for (const ph::Pointer<Task>& subtask : subtasks_)
        if (subtask->name_ == name)
            return subtask.Get();
    return nullptr;
}

void Task::SetOnCompleteAction(Action* action)
{
    if (action == action_.Get())
        return;
    action_ = action;
    if (complete_ && action) {
        // The action may drop the last references to the task and to itself, so both are held
        // locally.
        const ph::Pointer<Task> keepAlive(this);
        const ph::Pointer<Action> held(action);
        held->Invoke(this);
    }
}

void Task::SetOnCompleteAction(const ph::string& functionName)
{
    // The temporary holds the wrapper's only reference until SetOnCompleteAction stores it in
    // action_, which takes its own.
    SetOnCompleteAction(
        ph::AdoptReference<Action>(new wf::ScriptNamedInvocationArg<Task*>(functionName)).Get());
}

void Task::SetOnCompleteAction(const ph::string& methodName, const wf::ScriptValue& target)
{
    SetOnCompleteAction(
        ph::AdoptReference<Action>(new wf::ScriptNamedInvocationTargetArg<Task*>(methodName, target))
            .Get());
}

} // namespace gf

// The task tree: completion order, re-evaluation, moving subtasks, actions,
// script classes and their errors.

#include "game/events/Task.h"

#include "foundation/Log.h"
#include "game/events/Event.h"
#include "game/script/ScriptCallbackError.h"
#include "tests/foundation/ScriptTestUtil.h"
#include "tests/game/GameScriptSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using gf::Task;

ph::Pointer<Task> NewTask(const std::string& name)
{
    return ph::AdoptReference(new Task(name));
}

// A script class "Quest" that notes every callback in T.log and keeps the
// default rule; "Note" is an on-complete action by method, "NoteAction" one
// by function.
const char* const kQuestClass = R"(
T.log = {}
function note(text) T.log[#T.log + 1] = text end
function log() local text = table.concat(T.log, " ") T.log = {} return text end
class 'Quest' (Task)
function Quest:__init(name) Task.__init(self, name) self:SetOnCompleteAction("Note", self) end
function Quest:Note(task) note("action:" .. task:GetName()) end
function Quest:OnSubtaskChanges()
    note("changes:" .. self:GetName())
    Task.OnSubtaskChanges(self)
end
function Quest:OnComplete() note("complete:" .. self:GetName()) end
function NoteAction(task) note("function:" .. task:GetName()) end
)";

class TaskScriptTest : public gametest::GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        ASSERT_TRUE(Run(kQuestClass));
    }

    std::string Log() { return Text("log()"); }
};

TEST_F(TaskScriptTest, CompletionRunsTheActionThenTheParentsRuleThenOnComplete)
{
    ASSERT_TRUE(Run(R"(
        T.root = Quest("study")
        T.scene = Quest("desk")
        T.key = Quest("key")
        T.door = Quest("door")
        T.root:AddSubtask(T.scene)
        T.scene:AddSubtask(T.key)
        T.scene:AddSubtask(T.door)
    )"));
    EXPECT_EQ(Log(), "changes:study changes:desk changes:desk") << "each addition re-evaluates";

    ASSERT_TRUE(Run("T.key:SetComplete(true)"));
    EXPECT_EQ(Log(), "action:key changes:desk complete:key");
    EXPECT_EQ(Text("T.scene.complete"), "false");

    // The last open leaf completes every level above it that it closes:
    // each level's action before its parent is told, its OnComplete after.
    ASSERT_TRUE(Run("T.door.complete = true"));
    EXPECT_EQ(Log(), "action:door changes:desk action:desk changes:study action:study "
                     "complete:study complete:desk complete:door");
    EXPECT_EQ(Text("T.root:IsTotalComplete()"), "true");

    // Only a change does anything.
    ASSERT_TRUE(Run("T.door:SetComplete(true) T.root:SetComplete(true)"));
    EXPECT_EQ(Log(), "");

    // Reopening a subtask tells nobody; the parent stays complete until it
    // re-evaluates, for instance when a subtask is added.
    ASSERT_TRUE(Run("T.door:SetComplete(false)"));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Text("T.scene:IsComplete()"), "true");
    EXPECT_EQ(Text("T.scene:IsTotalComplete()"), "false");
    ASSERT_TRUE(Run("T.scene:AddSubtask(Quest('lamp'))"));
    EXPECT_EQ(Log(), "changes:desk");
    EXPECT_EQ(Text("T.scene.complete"), "false");
    EXPECT_EQ(Text("T.root.complete"), "true") << "an incomplete flag does not travel up";

    // A complete subtask added to a task whose others are all complete
    // completes it.
    ASSERT_TRUE(Run(R"(
        T.door:SetComplete(true)
        T.scene:GetSubtaskByName("lamp"):SetComplete(true)
        log()
        local done = Quest("done")
        done:SetComplete(true)
        log()
        local hall = Quest("hall")
        hall:AddSubtask(done)
        T.hall = hall
    )"));
    EXPECT_EQ(Log(), "changes:hall action:hall complete:hall");

    // A class that defines only OnComplete keeps the default rule and the
    // default Evaluate.
    ASSERT_TRUE(Run(R"(
        class 'Chapter' (Task)
        function Chapter:__init(name) Task.__init(self, name) end
        function Chapter:OnComplete() note("chapter:" .. self:GetName()) end
        T.chapter = Chapter("one")
        local leaf = Task("leaf")
        T.chapter:AddSubtask(leaf)
        T.chapter:Evaluate()
        leaf:SetComplete(true)
    )"));
    EXPECT_EQ(Log(), "chapter:one");
    EXPECT_EQ(Text("T.chapter.complete"), "true");
}

TEST_F(TaskScriptTest, SubtasksMoveBetweenParentsAndAreListedOnce)
{
    ASSERT_TRUE(Run(R"(
        T.a = Task("a")
        T.b = Task("b")
        T.c = Task("c")
        T.a:AddSubtask(T.c)
        T.a:AddSubtask(T.c)
        T.a:AddSubtask(Task("d"))
        T.a:AddSubtask(nil)
        T.listed = T.a:GetSubtasksNumber()
        T.b:AddSubtask(T.c)
    )"));
    EXPECT_EQ(Text("T.listed"), "2");
    EXPECT_EQ(Text("T.a:GetSubtasksNumber()"), "1");
    EXPECT_EQ(Text("T.a:GetSubtaskByIndex(0):GetName()"), "d");
    EXPECT_EQ(Text("T.b:GetSubtaskByIndex(0):GetName()"), "c");
    EXPECT_EQ(Text("T.c:GetParentTask():GetName()"), "b");
    EXPECT_EQ(Text("T.a:GetSubtaskByIndex(1)"), "nil");
    EXPECT_EQ(Text("T.a:GetSubtaskByIndex(-1)"), "nil");
    EXPECT_EQ(Text("T.a:GetSubtaskByName('c')"), "nil");
    EXPECT_EQ(Text("T.a:GetParentTask()"), "nil");
    // A leaf's subtasks are complete, so its total is its own flag.
    EXPECT_EQ(Text("T.c:IsSubtasksComplete()"), "true");
    EXPECT_EQ(Text("T.c:IsTotalComplete()"), "false");
    EXPECT_FALSE(Run("T.a:AddSubtask(Event('x'))"));
}

TEST_F(TaskScriptTest, AnActionSetOnACompleteTaskRunsAtOnce)
{
    ASSERT_TRUE(Run(R"(
        local t = Task("letter")
        t:SetOnCompleteAction("NoteAction")
        t:SetComplete(true)
        t:SetOnCompleteAction("NoteAction")
        T.t = t
    )"));
    EXPECT_EQ(Log(), "function:letter function:letter");
}

TEST_F(TaskScriptTest, ATaskMadeByTheEngineReachesItsScriptActionAsATask)
{
    // Made in C++, it has no Lua self of its own; the action still gets a
    // task it can use (the binding layer aborted on such an object before).
    const ph::Pointer<Task> task = NewTask("engine");
    task->SetOnCompleteAction("NoteAction");
    task->SetComplete(true);
    EXPECT_EQ(Log(), "function:engine");
    ASSERT_TRUE(Run("collectgarbage()"));
    EXPECT_TRUE(task->IsComplete());
}

TEST_F(TaskScriptTest, ScriptErrorsReachTheCallerExceptInActions)
{
    const int verbosity = ph::GetLogVerbosity();
    ph::SetLogVerbosity(ph::kLogInfo);
    test::LogCapture capture;
    ASSERT_TRUE(Run(R"(
        function Broken(task) error("action failed on purpose") end
        local plain = Task("plain")
        plain:SetOnCompleteAction("Broken")
        plain:SetComplete(true)
        T.plainDone = plain.complete
        class 'Failing' (Task)
        function Failing:__init() Task.__init(self, "failing") end
        function Failing:OnComplete() error("OnComplete failed on purpose") end
        T.failing = Failing()
        T.ok, T.message = pcall(function() T.failing:SetComplete(true) end)
    )"));
    ph::SetLogVerbosity(verbosity);
    EXPECT_EQ(Text("T.plainDone"), "true") << "a failing action does not stop the completion";
    EXPECT_EQ(Text("T.ok"), "false");
    EXPECT_NE(Text("T.message").find("failed on purpose"), std::string::npos) << Text("T.message");
    EXPECT_EQ(Text("T.failing.complete"), "true");
    const auto& lines = capture.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "I'm plain complette."), lines.end());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("+++++ created Task [0x", 0) == 0 && line.find("] {failing}") != std::string::npos;
    }));
}

TEST_F(TaskScriptTest, ATaskWhoseScriptObjectIsGoneFailsItsCallbacks)
{
    ASSERT_TRUE(Run("class 'Kept' (Task) function Kept:__init() Task.__init(self, 'kept') end "
                    "T.kept = Kept()"));
    // Held by C++ without being taken over: the script object goes with Lua's
    // last value.
    lua_State* L = test::State();
    ph::Pointer<Task> kept(luabind::object_cast<Task*>(luabind::globals(L)["T"]["kept"]));
    ASSERT_TRUE(Run("T.kept = nil"));
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_THROW(kept->SetComplete(true), gf::ScriptCallbackFailure);
    EXPECT_TRUE(kept->IsComplete()) << "the flag was set before OnComplete";
}

TEST_F(TaskScriptTest, ATaskIsAnEventDispatcher)
{
    ASSERT_TRUE(Run(R"(
        local t = Task("bell")
        t:AddRef()
        t:Release()
        local e = Event("ring")
        T.unheard = t:dispatchEvent(e)
        T.origin = e.origin:GetName()
        T.t = t
    )"));
    EXPECT_EQ(Text("T.unheard"), "false");
    EXPECT_EQ(Text("T.origin"), "bell");
}

TEST(TaskTest, ADeadParentLeavesNoLinkAndCyclesAreRefused)
{
    ph::Pointer<Task> child = NewTask("child");
    ph::Pointer<Task> grandchild = NewTask("grandchild");
    {
        ph::Pointer<Task> parent = NewTask("parent");
        parent->AddSubtask(child.Get());
        child->AddSubtask(grandchild.Get());
        EXPECT_EQ(child->GetParentTask(), parent.Get());

        test::LogCapture capture;
        parent->AddSubtask(parent.Get());
        grandchild->AddSubtask(parent.Get());
        child->AddSubtask(parent.Get());
        EXPECT_EQ(capture.lines().size(), 3u);
        EXPECT_EQ(parent->GetSubtasksNumber(), 1);
        EXPECT_EQ(grandchild->GetSubtasksNumber(), 0);
        EXPECT_EQ(parent->GetParentTask(), nullptr);
    }
    EXPECT_EQ(child->GetParentTask(), nullptr);
    EXPECT_EQ(child->GetRefCount(), 1);
    // Completing the orphan reaches no dead parent (the sanitizers watch).
    grandchild->SetComplete(true);
    EXPECT_TRUE(child->IsComplete()) << "a task made by C++ keeps the default rule";
    EXPECT_EQ(grandchild->GetParentTask(), child.Get());
}

} // namespace

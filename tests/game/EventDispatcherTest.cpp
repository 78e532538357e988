// Events dispatched to listeners: order, the stop flag, the list's life, and
// listeners that change the dispatcher while it walks.

#include "game/events/Event.h"
#include "game/events/EventDispatcher.h"

#include "foundation/Log.h"
#include "foundation/Pointer.h"
#include "framework/script/ScriptNamedInvocationArg.h"
#include "tests/foundation/ScriptTestUtil.h"
#include "tests/game/GameScriptSupport.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using gf::Event;
using gf::EventDispatcher;
using gf::EventListener;

using Log = std::vector<std::string>;

// Notes its name, then runs its action (if any) with the event.
class Recorder : public EventListener {
public:
    // The log is held by reference and must outlive the recorder; an empty action means Invoke
    // only logs the name.
    Recorder(Log& log, std::string name, std::function<void(Event*)> action = {})
        : log_(log), name_(std::move(name)), action_(std::move(action))
    {
    }

    // The name is logged before the action runs, so a listener that dispatches again from its
    // action appears ahead of the listeners of the nested walk, as in "a a c c".
    void Invoke(Event* event) override
    {
        log_.push_back(name_);
        if (action_)
            action_(event);
    }

private:
    Log& log_;
    const std::string name_;
    const std::function<void(Event*)> action_;
};

// The Pointer adopts the one reference made by new, so the test's handle alone gives a count of 1;
// each dispatcher entry adds one more, as the count of 3 for two entries shows.
ph::Pointer<EventListener> Listener(Log& log, const std::string& name,
                                    std::function<void(Event*)> action = {})
{
    // The Recorder is created with a reference count of one, which the returned Pointer takes over
    // without adding another.
    return ph::AdoptReference<EventListener>(new Recorder(log, name, std::move(action)));
}

ph::Pointer<Event> NewEvent(const std::string& type)
{
    // Like Listener, the returned Pointer takes over the single reference of the new event.
    return ph::AdoptReference(new Event(type));
}

// Entries are joined with single spaces and no leading or trailing space: {"a", "b"} gives "a b",
// and an empty log gives "".
std::string Joined(const Log& log)
{
    std::string text;
    for (const std::string& entry : log)
        text += (text.empty() ? "" : " ") + entry;
    return text;
}

// Three listeners on "click" and one of them again on "other": only the "click" list is walked,
// and the walk checks the stop flag after each listener returns, so the stopper itself is still
// logged.
TEST(EventDispatcherTest, ListenersRunInOrderUntilOneStopsTheEvent)
{
    Log log;
    EventDispatcher dispatcher;
    auto first = Listener(log, "first");
    auto stopper = Listener(log, "stopper", [](Event* e) { e->Stop(true); });
    auto last = Listener(log, "last");
    dispatcher.addEventListener("click", first.Get());
    dispatcher.addEventListener("click", stopper.Get());
    dispatcher.addEventListener("click", last.Get());
    // This entry under "other" must not run for a "click" event.
    dispatcher.addEventListener("other", last.Get());

    auto event = NewEvent("click");
    // The answer tells whether a list exists for the event's type, not whether the walk ran to its
    // end.
    EXPECT_TRUE(dispatcher.dispatchEvent(event.Get())) << "a stopped dispatch still answers true";
    EXPECT_EQ(Joined(log), "first stopper");
    EXPECT_TRUE(event->IsStopped());
    // The dispatcher records itself as the event's origin before walking its listeners.
    EXPECT_EQ(event->GetOrigin(), &dispatcher);

    // The flag stays: a later dispatch of the same event ends after its
    // first listener.
    log.clear();
    // The stop flag is not reset on a new dispatch, so the walk ends after its first listener.
    EXPECT_TRUE(dispatcher.dispatchEvent(event.Get()));
    EXPECT_EQ(Joined(log), "first");
    // Only the test's Pointer holds the event once dispatchEvent returns.
    EXPECT_EQ(event->GetRefCount(), 1) << "the dispatch gave back its reference";
}

TEST(EventDispatcherTest, TheListAndItsTypeOutliveRemovalsButNotRemoveAll)
{
    Log log;
    EventDispatcher dispatcher;
    auto twice = Listener(log, "twice");
    auto other = Listener(log, "other");
    auto never = NewEvent("never");
    // With no list for the type the answer is false.
    EXPECT_FALSE(dispatcher.dispatchEvent(never.Get()));
    EXPECT_EQ(never->GetOrigin(), &dispatcher) << "the origin is set even when nobody listens";

    dispatcher.addEventListener("click", twice.Get());
    dispatcher.addEventListener("click", other.Get());
    // A second add of the same listener makes a second entry rather than being ignored.
    dispatcher.addEventListener("click", twice.Get());
    // The test's handle plus the two entries of "twice".
    EXPECT_EQ(twice->GetRefCount(), 3) << "one reference per entry";
    EXPECT_EQ(dispatcher.GetEventListeners("click"),
              (std::vector<EventListener*>{twice.Get(), other.Get(), twice.Get()}));
    auto click = NewEvent("click");
    EXPECT_TRUE(dispatcher.dispatchEvent(click.Get()));
    EXPECT_EQ(Joined(log), "twice other twice");

    // One removal takes every entry of that listener; other types and
    // unknown listeners are left alone.
    dispatcher.removeEventListener("click", twice.Get());
    // Removing from a type with no list, or removing null, changes nothing.
    dispatcher.removeEventListener("nothing", other.Get());
    dispatcher.removeEventListener("click", nullptr);
    // Both entries of "twice" gave back their references, leaving the test's handle alone.
    EXPECT_EQ(twice->GetRefCount(), 1);
    log.clear();
    EXPECT_TRUE(dispatcher.dispatchEvent(click.Get()));
    EXPECT_EQ(Joined(log), "other");

    // An emptied list stays, and a dispatch to it answers true.
    dispatcher.removeEventListener("click", other.Get());
    // The list for "click" survives the removal of its last entry.
    EXPECT_TRUE(dispatcher.hasEventListener("click"));
    // An existing but empty list still answers true although no listener runs.
    EXPECT_TRUE(dispatcher.dispatchEvent(click.Get()));

    dispatcher.addEventListener("hover", other.Get());
    // Unlike removals, this drops the lists themselves, so both types read as unknown and dispatch
    // answers false.
    dispatcher.removeAllEventListeners();
    EXPECT_FALSE(dispatcher.hasEventListener("click"));
    EXPECT_FALSE(dispatcher.hasEventListener("hover"));
    EXPECT_FALSE(dispatcher.dispatchEvent(click.Get()));
    // The "hover" entry's reference was given back with the list.
    EXPECT_EQ(other->GetRefCount(), 1);
}

TEST(EventDispatcherTest, ANullListenerIsRefusedAndADeadDispatcherReleasesItsListeners)
{
    Log log;
    auto listener = Listener(log, "l");
    auto event = NewEvent("click");
    {
        EventDispatcher dispatcher;
        // A null listener makes no list, so the type stays unknown.
        dispatcher.addEventListener("click", nullptr);
        EXPECT_FALSE(dispatcher.hasEventListener("click"));
        dispatcher.addEventListener("click", listener.Get());
        dispatcher.dispatchEvent(event.Get());
        EXPECT_EQ(event->GetOrigin(), &dispatcher);
    }
    // Destroying the dispatcher gives back the reference its entry held.
    EXPECT_EQ(listener->GetRefCount(), 1);
    // The origin is read after the dispatcher's scope ended; the test expects it to read null
    // rather than the old address.
    EXPECT_EQ(event->GetOrigin(), nullptr) << "an event does not reach a dispatcher that is gone";
}

// Listeners that change the dispatcher during the walk. "a", "b" and "c" are
// added in that order; "a" does the change. The sanitizers catch a walk over
// freed entries or a freed dispatcher.
TEST(EventDispatcherTest, ListenersMayChangeTheDispatcherDuringTheWalk)
{
    // Each case gives the change made by "a" during the first dispatch, the log of that dispatch,
    // and the log of a second dispatch on a fresh event.
    struct Case {
        const char* what;
        // The dispatcher pointer is passed by reference so that the destroying case can null it
        // for the loop below.
        std::function<void(EventDispatcher*&, Log&, EventListener* self, EventListener* b)> change;
        const char* called;
        const char* calledNext; // by a second dispatch; "-" when it answers false
    };
    const Case cases[] = {
        {"adds one of the same type",
         [](EventDispatcher*& d, Log& log, EventListener*, EventListener*) {
             // The new listener's only holder after this statement is its dispatcher entry; it is
             // called in the same walk, and the second dispatch adds one more, giving "new new".
             d->addEventListener("click", Listener(log, "new").Get());
         },
         "a b c new", "a b c new new"},
        {"removes a later one",
         [](EventDispatcher*& d, Log&, EventListener*, EventListener* b) {
             // A listener removed ahead of the walk's position is not called.
             d->removeEventListener("click", b);
         },
         "a c", "a c"},
        {"removes itself",
         [](EventDispatcher*& d, Log&, EventListener* self, EventListener*) {
             // Removing the running listener does not skip the ones after it; the second dispatch
             // no longer reaches "a".
             d->removeEventListener("click", self);
         },
         "a b c", "b c"},
        {"removes all listeners",
         [](EventDispatcher*& d, Log&, EventListener*, EventListener*) {
             // The walk ends after "a", yet the first dispatch still answers true; the second
             // finds no list and answers false.
             d->removeAllEventListeners();
         },
         "a", "-"},
        {"dispatches again on the same dispatcher",
         [](EventDispatcher*& d, Log& log, EventListener*, EventListener* b) {
             // The guard lets only the outer call of "a" act: in the nested walk "a" logs a second
             // entry and returns. Trace: a, then nested a and c, then the outer walk skips b and
             // reaches c, giving "a a c c".
             if (log.size() > 1)
                 return;
             auto nested = NewEvent("click");
             d->removeEventListener("click", b);
             d->dispatchEvent(nested.Get());
         },
         "a a c c", "a a c c"},
        {"destroys the dispatcher",
         [](EventDispatcher*& d, Log&, EventListener*, EventListener*) {
             // Nulling the caller's pointer makes the loop skip the second dispatch, and the later
             // delete acts on null and does nothing.
             delete d;
             d = nullptr;
         },
         "a", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        // Allocated with new so that the destroying case can delete it from inside the walk.
        EventDispatcher* dispatcher = new EventDispatcher;
        // Filled in once "a" exists, because the action of "a" captures this variable by
        // reference.
        EventListener* self = nullptr;
        auto b = Listener(log, "b");
        auto a = Listener(log, "a", [&](Event*) { c.change(dispatcher, log, self, b.Get()); });
        self = a.Get();
        dispatcher->addEventListener("click", a.Get());
        dispatcher->addEventListener("click", b.Get());
        // After this statement "c" is held only by its dispatcher entry.
        dispatcher->addEventListener("click", Listener(log, "c").Get());

        auto event = NewEvent("click");
        EXPECT_TRUE(dispatcher->dispatchEvent(event.Get()));
        EXPECT_EQ(Joined(log), c.called);
        log.clear();
        if (dispatcher) {
            // The fresh event lives until the end of this full expression, which covers the whole
            // dispatch.
            const bool listened = dispatcher->dispatchEvent(NewEvent("click").Get());
            EXPECT_EQ(listened ? Joined(log) : std::string("-"), c.calledNext);
        } else {
            EXPECT_EQ(std::string(c.calledNext), "-");
            // An event whose dispatcher was destroyed mid-walk reads a null origin.
            EXPECT_EQ(event->GetOrigin(), nullptr);
        }
        delete dispatcher;
        // Every entry's reference was given back, whatever the change did to the list.
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(b->GetRefCount(), 1);
    }
}

TEST(EventDispatcherTest, TraceLinesFollowTheEventsLifeAndUnheardDispatches)
{
    // The previous verbosity is restored before the assertions, so a failing ASSERT cannot leave
    // trace logging on for later tests.
    const int verbosity = ph::GetLogVerbosity();
    ph::SetLogVerbosity(ph::kLogTrace);
    test::LogCapture capture;
    {
        // Closing this block destroys the event, so its deletion line is captured too.
        EventDispatcher dispatcher;
        auto event = NewEvent("door.open");
        dispatcher.dispatchEvent(event.Get());
    }
    ph::SetLogVerbosity(verbosity);
    // Exactly three lines: the event's creation, the unheard dispatch, and the event's deletion.
    ASSERT_EQ(capture.lines().size(), 3u);
    // rfind with a start of 0 tests for a prefix; the address between the brackets differs from
    // run to run, so only the text around it is compared.
    EXPECT_EQ(capture.lines()[0].rfind("+++++ Event[0x", 0), 0u) << capture.lines()[0];
    EXPECT_NE(capture.lines()[0].find("] created type: door.open"), std::string::npos);
    EXPECT_EQ(capture.lines()[1], "No event listeners registered to this event (door.open)");
    EXPECT_EQ(capture.lines()[2].rfind("----- Event[0x", 0), 0u);
    EXPECT_NE(capture.lines()[2].find("] deleted type: door.open"), std::string::npos);
}

// Events and dispatchers as scripts see them.
class EventScriptTest : public gametest::GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        // Scripts reach the fixture's own dispatcher through this global; TearDown clears the
        // global before the base teardown.
        luabind::globals(test::State())["dispatcher"] = &dispatcher;
    }

    void TearDown() override
    {
        Run("dispatcher = nil");
        GameScript::TearDown();
    }

    EventDispatcher dispatcher;
};

TEST_F(EventScriptTest, AScriptClassDerivedFromEventReachesListenersWithItsFields)
{
    // A script listener: the global function called with the event.
    ph::Pointer<EventListener> scriptListener =
        ph::AdoptReference<EventListener>(new wf::ScriptNamedInvocationArg<Event*>("OnDoor"));
    Log log;
    auto late = Listener(log, "late");
    // The script listener calls the global function named "OnDoor" with the event.
    luabind::globals(test::State())["listener"] = scriptListener;
    luabind::globals(test::State())["late"] = late;
    // Before dispatch the event has no origin, is not stopped and is in phase 0; OnDoor stops it,
    // so "late" never runs, and "bell" has no list and answers false.
    ASSERT_TRUE(Run(R"(
        class 'DoorEvent' (Event)
        function DoorEvent:__init(door) Event.__init(self, "door.open") self.door = door end
        function OnDoor(e)
            T.seen = e.door .. " " .. e:GetType() .. " " .. tostring(e.origin ~= nil)
            e:Stop(true)
        end
        local e = DoorEvent("oak")
        T.before = tostring(e.origin) .. " " .. e.type .. " " .. tostring(e.stopped) .. " " .. e.phase
        dispatcher:addEventListener("door.open", listener)
        dispatcher:addEventListener("door.open", late)
        T.answer = dispatcher:dispatchEvent(e)
        T.after = tostring(e:IsStopped()) .. " " .. tostring(e:GetOrigin() ~= nil)
        T.unheard = dispatcher:dispatchEvent(Event("bell"))
        dispatcher:removeEventListener("door.open", listener)
    )"));
    EXPECT_EQ(Text("T.before"), "nil door.open false 0");
    EXPECT_EQ(Text("T.seen"), "oak door.open true");
    EXPECT_EQ(Text("T.answer"), "true");
    EXPECT_EQ(Text("T.after"), "true true");
    EXPECT_EQ(Text("T.unheard"), "false");
    EXPECT_TRUE(log.empty()) << "the script listener stopped the event";
    // The list still holds "late" after the script listener's removal.
    EXPECT_TRUE(dispatcher.hasEventListener("door.open"));
    Run("listener = nil late = nil");
    // A full collection lets Lua release its own references to the listeners.
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
    // Only the C++ handle remains: the dispatcher entry was removed and Lua let go.
    EXPECT_EQ(scriptListener->GetRefCount(), 1) << "removed, and Lua let go of it";
}

TEST_F(EventScriptTest, WrongArgumentsAreScriptErrors)
{
    // Null or plain-function listeners, non-event dispatches and direct construction of the three
    // classes must all fail as script errors.
    for (const char* call : {"dispatcher:addEventListener('x', nil)",
                             "dispatcher:addEventListener('x', function() end)",
                             "dispatcher:dispatchEvent(nil)", "dispatcher:dispatchEvent('x')",
                             "Event()", "EventDispatcher()", "EventListener()"}) {
        SCOPED_TRACE(call);
        EXPECT_FALSE(Run(call));
    }
    // A failed add makes no list for its type.
    EXPECT_FALSE(dispatcher.hasEventListener("x"));
    EXPECT_EQ(Text("type(EventDispatcher) .. ' ' .. type(EventListener)"), "userdata userdata")
        << "the classes exist; they only cannot be made";
}

} // namespace

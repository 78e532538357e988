#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/script/InvocationArg.h"

#include <map>
#include <memory>
#include <vector>

namespace gf {

class Event;

using EventListener = wf::InvocationArg<Event*>;

// Keeps, per event type, the listeners in the order they were added (each
// entry holding one reference) and calls them synchronously when an event of
// that type is dispatched. Embedded as a further base in game objects, game
// widgets and tasks.
//
// Listeners may add or remove listeners, dispatch further events or destroy
// the dispatcher while a dispatch runs: a listener removed before its turn is
// not called, one added to the type being dispatched is called later in the
// same dispatch, and a dispatcher destroyed meanwhile ends the walk.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // Sets the event's origin to this dispatcher and calls the type's
    // listeners in order until one stops the event. False (nothing called)
    // when no list exists for the type; true otherwise, even for an empty
    // list or a stopped event. A null event is refused with false.
    virtual bool dispatchEvent(Event* event);
    // Appends the listener, taking a reference; the same listener may be
    // added several times and is then called as often. A null listener is
    // refused.
    virtual void addEventListener(const ph::string& type, EventListener* listener);
    // Erases every entry of the type that holds this listener.
    virtual void removeEventListener(const ph::string& type, EventListener* listener);
    // Empties the map, types included.
    virtual void removeAllEventListeners();
    // True while a list exists for the type, even one emptied by removals.
    virtual bool hasEventListener(const ph::string& type) const;

    // The listeners of the type, in order (one entry per addition).
    std::vector<EventListener*> GetEventListeners(const ph::string& type) const;

private:
    // One type's listeners. An entry removed during a walk is cleared and
    // erased when the last walk over its list ends; a walk holds the list
    // itself, so it outlives removeAllEventListeners and this dispatcher,
    // which empty it.
    struct ListenerList {
        std::vector<ph::Pointer<EventListener>> entries;
        int walks = 0;
    };

    static void Compact(ListenerList& list);
    static void ClearEntries(ListenerList& list);

    std::map<ph::string, std::shared_ptr<ListenerList>> listeners_;
    // Expires with the dispatcher, so events read a dead origin as null.
    std::shared_ptr<const void> alive_;
};

} // namespace gf

#include "game/events/EventDispatcher.h"

#include "foundation/Log.h"
#include "game/events/Event.h"

#include <algorithm>

namespace gf {

EventDispatcher::~EventDispatcher()
{
    // A walk still running over a list (this dispatcher destroyed by one of
    // its own listeners) finds no entry left to call.
    for (auto& [type, list] : listeners_)
        ClearEntries(*list);
}

void EventDispatcher::ClearEntries(ListenerList& list)
{
    // Moved out first: a listener's destructor may reach the list again. A
    // walk over the emptied list ends at once.
    std::vector<ph::Pointer<EventListener>> gone;
    gone.swap(list.entries);
}

void EventDispatcher::Compact(ListenerList& list)
{
    list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                      [](const ph::Pointer<EventListener>& entry) {
                                          return entry.Get() == nullptr;
                                      }),
                       list.entries.end());
}

bool EventDispatcher::dispatchEvent(Event* event)
{
    if (!event)
        return false;
    if (!alive_)
        alive_ = std::make_shared<char>(0);
    event->SetOrigin(this, alive_);
    const ph::string type = event->GetType();
    const auto found = listeners_.find(type);
    if (found == listeners_.end()) {
        PH_LOG(ph::kLogTrace) << "No event listeners registered to this event (" << type << ")";
        return false;
    }
    const ph::Pointer<Event> keepEvent(event);
    // From here on only the list and the event are touched: a listener may
    // destroy this dispatcher.
    const std::shared_ptr<ListenerList> list = found->second;
    ++list->walks;
    for (size_t i = 0; i < list->entries.size(); ++i) {
        const ph::Pointer<EventListener> listener = list->entries[i];
        if (!listener)
            continue;
        listener->Invoke(event);
        if (event->IsStopped())
            break;
    }
    if (--list->walks == 0)
        Compact(*list);
    return true;
}

void EventDispatcher::addEventListener(const ph::string& type, EventListener* listener)
{
    if (!listener) {
        PH_LOG(ph::kLogWarning) << "addEventListener: no listener given for " << type;
        return;
    }
    std::shared_ptr<ListenerList>& list = listeners_[type];
    if (!list)
        list = std::make_shared<ListenerList>();
    list->entries.emplace_back(listener);
}

void EventDispatcher::removeEventListener(const ph::string& type, EventListener* listener)
{
    const auto found = listeners_.find(type);
    if (found == listeners_.end())
        return;
    // The list is held while its entries go: a listener's destructor may
    // reach this dispatcher.
    const std::shared_ptr<ListenerList> list = found->second;
    std::vector<ph::Pointer<EventListener>> removed;
    for (ph::Pointer<EventListener>& entry : list->entries)
        if (entry.Get() == listener && listener) {
            removed.push_back(entry);
            entry.Reset();
        }
    if (list->walks == 0)
        Compact(*list);
}

void EventDispatcher::removeAllEventListeners()
{
    std::map<ph::string, std::shared_ptr<ListenerList>> lists;
    lists.swap(listeners_);
    for (auto& [type, list] : lists)
        ClearEntries(*list);
}

bool EventDispatcher::hasEventListener(const ph::string& type) const
{
    return listeners_.find(type) != listeners_.end();
}

std::vector<EventListener*> EventDispatcher::GetEventListeners(const ph::string& type) const
{
    std::vector<EventListener*> listeners;
    const auto found = listeners_.find(type);
    if (found == listeners_.end())
        return listeners;
    for (const ph::Pointer<EventListener>& entry : found->second->entries)
        if (entry)
            listeners.push_back(entry.Get());
    return listeners;
}

} // namespace gf

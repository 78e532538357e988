/*
 * Exposes the engine's event dispatcher and its listener type to Lua. Each script method goes
 * through a free function whose first parameter luabind fills with the calling object. The add and
 * dispatch wrappers reject a nil argument with std::invalid_argument, which reaches the script as
 * an error, before the dispatcher is touched.
 */
#include "game/script/EventDispatcherBindings.h"

#include "foundation/ScriptBinding.h"
#include "game/events/Event.h"
#include "game/events/EventDispatcher.h"

#include <luabind/scope.hpp>

#include <stdexcept>

namespace {

using gf::Event;
using gf::EventDispatcher;
using gf::EventListener;

// By reference, as every method's object: called without it, a script error.
void AddEventListener(EventDispatcher& dispatcher, const ph::string& type, EventListener* listener)
{
    // A nil listener is refused before the dispatcher can store a null pointer, and the message
    // names the event type it was meant for.
    if (!listener)
        throw std::invalid_argument("addEventListener: no listener given for " + type);
    dispatcher.addEventListener(type, listener);
}

// Unlike adding, there is no null check here: a nil listener reaches the dispatcher as a null
// pointer.
void RemoveEventListener(EventDispatcher& dispatcher, const ph::string& type,
                         EventListener* listener)
{
    dispatcher.removeEventListener(type, listener);
}

bool DispatchEvent(EventDispatcher& dispatcher, Event* event)
{
    if (!event)
        throw std::invalid_argument("dispatchEvent: no event given");
    return dispatcher.dispatchEvent(event);
}

} // namespace

bool RegisterEventDispatcherBindings(lua_State* state)
{
    using namespace luabind;
    // "EventListener" is declared before "EventDispatcher" in the same module so that classes
    // registered later can name it as their base, and ph::Pointer is the holder that Lua values of
    // it keep.
    module(state)[
        class_<EventListener, ph::Pointer<EventListener>>("EventListener"),
        class_<EventDispatcher>("EventDispatcher")
            .def("addEventListener", &AddEventListener)
            .def("removeEventListener", &RemoveEventListener)
            .def("dispatchEvent", &DispatchEvent)
    ];
    return true;
}

/*
 * Exposes Event to Lua, with methods and matching getter-only properties that share the same
 * accessors. Registration stops with false unless "EventDispatcher" is already registered, because
 * GetOrigin hands dispatchers to scripts.
 */
#include "game/script/EventBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/events/Event.h"
#include "game/events/EventDispatcher.h"

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

namespace {

using gf::Event;
using gf::EventDispatcher;

// The dispatchers scripts meet are counted objects: pushed as such, their
// Lua value is detached when they die, like any other value without a
// reference.
luabind::object GetOrigin(lua_State* state, const Event& event)
{
    EventDispatcher* origin = event.GetOrigin();
    // An event with no origin gives nil to the script.
    if (!origin)
        return luabind::object();
    // dynamic_cast takes the counted path only when the dispatcher's dynamic type also derives
    // from ph::RefCounter. Any other dispatcher is pushed as a plain EventDispatcher pointer.
    if (auto* counted = dynamic_cast<ph::RefCounter*>(origin))
        return luabind::object(state, counted);
    return luabind::object(state, origin);
}

int GetPhase(const Event& event)
{
    // Scripts see the phase as the enum's integer value.
    return static_cast<int>(event.GetPhase());
}

} // namespace

bool RegisterEventBindings(lua_State* state)
{
    using namespace luabind;
    if (!wf::IsClassRegistered(state, typeid(EventDispatcher), "EventDispatcher",
                               "RegisterEventBindings"))
        return false;
    // Each property has only a getter, so scripts can read "origin", "phase", "type" and "stopped"
    // but cannot assign them.
    module(state)[
        class_<Event, ph::Pointer<Event>>("Event")
            .def(constructor<const ph::string&>())
            .def("Stop", &Event::Stop)
            .def("GetOrigin", &GetOrigin)
            .def("GetPhase", &GetPhase)
            .def("GetType", &Event::GetType)
            .def("IsStopped", &Event::IsStopped)
            .property("origin", &GetOrigin)
            .property("phase", &GetPhase)
            .property("type", &Event::GetType)
            .property("stopped", &Event::IsStopped)
    ];
    return true;
}

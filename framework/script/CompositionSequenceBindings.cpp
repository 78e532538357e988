/*
 * Binds composition sequences to Lua. These are composition elements that also derive from
 * RenderClipper and hold other elements played over a duration. Registration needs both bases
 * already registered and answers false otherwise. Scripts create sequences through an
 * autoreleasing factory and drive them with playback, speed, rewind and pause methods. They can
 * also attach a Lua method as the end action, through a wrapper that turns a method name and an
 * object into a callable.
 */
#include "framework/script/CompositionSequenceBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/CompositionSequence.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::CompositionSequence;

CompositionSequence* CreateCompositionSequence()
{
    return ph::Autorelease(new CompositionSequence);
}

// object[method](object, sequence) when a run ends; replaces the previous
// end action. The sequence comes by reference: called without it, the method
// is a script error.
void SetEndAction(CompositionSequence& sequence, const ph::string& method,
                  const luabind::object& object)
{
    // The CompositionSequence* template argument is the type of the value passed after the object
    // when the end action fires, which is this sequence.
    sequence.SetEndAction(wf::MakeMethodInvocationArg<CompositionSequence*>(method, object));
}

} // namespace

bool RegisterCompositionSequenceBindings(lua_State* state)
{
    // luabind needs every class named in bases<> to be registered first. The check stops at the
    // first missing base, and nothing is registered.
    if (!wf::IsClassRegistered(state, typeid(wf::CompositionElement), "CompositionElement",
                               "RegisterCompositionSequenceBindings") ||
        !wf::IsClassRegistered(state, typeid(pr::RenderClipper), "RenderClipper",
                               "RegisterCompositionSequenceBindings"))
        return false;
    using namespace luabind;
    // Rewind and RewindChildren each have a bool and a float overload, selected here by typed
    // member pointers. luabind picks one by the Lua argument: Rewind(true) goes to an end, and
    // Rewind(2.5) goes to time 2.5.
    void (CompositionSequence::*rewindToEnd)(bool) = &CompositionSequence::Rewind;
    void (CompositionSequence::*rewindToTime)(float) = &CompositionSequence::Rewind;
    void (CompositionSequence::*rewindChildrenToEnd)(bool) = &CompositionSequence::RewindChildren;
    void (CompositionSequence::*rewindChildrenToTime)(float) = &CompositionSequence::RewindChildren;
    // The duration, speed and cyclic properties reuse the getters and setters bound as methods, so
    // seq.speed = 2 and seq:SetSpeed(2) do the same thing.
    module(state)[
        class_<CompositionSequence, bases<wf::CompositionElement, pr::RenderClipper>,
               ph::Pointer<CompositionSequence>>("CompositionSequence")
            .def("Play", &CompositionSequence::Play)
            .def("PlayAt", &CompositionSequence::PlayAt)
            .def("GetDuration", &CompositionSequence::GetDuration)
            .def("SetDuration", &CompositionSequence::SetDuration)
            .def("SetZeroDuration", &CompositionSequence::SetZeroDuration)
            .property("duration", &CompositionSequence::GetDuration,
                      &CompositionSequence::SetDuration)
            .def("GetSpeed", &CompositionSequence::GetSpeed)
            .def("SetSpeed", &CompositionSequence::SetSpeed)
            .property("speed", &CompositionSequence::GetSpeed, &CompositionSequence::SetSpeed)
            .def("IsCyclic", &CompositionSequence::IsCyclic)
            .def("SetCyclic", &CompositionSequence::SetCyclic)
            .property("cyclic", &CompositionSequence::IsCyclic, &CompositionSequence::SetCyclic)
            .def("Rewind", rewindToEnd)
            .def("Rewind", rewindToTime)
            .def("RewindChildren", rewindChildrenToEnd)
            .def("RewindChildren", rewindChildrenToTime)
            .def("DestroysOnEnd", &CompositionSequence::DestroysOnEnd)
            .def("SetDestroysOnEnd", &CompositionSequence::SetDestroysOnEnd)
            .def("Pause", &CompositionSequence::Pause)
            .def("Resume", &CompositionSequence::Resume)
            .def("GetCurrentTime", &CompositionSequence::GetCurrentTime)
            .def("SetEndAction", &SetEndAction)
            .def("ClearEndAction", &CompositionSequence::ClearEndAction)
            .def("GetElementByName", &CompositionSequence::GetElementByName)
            .def("IsPaused", &CompositionSequence::IsPaused)
            .def("AddElement", &CompositionSequence::AddElement)
            .def("RegisterParentInfo", &CompositionSequence::RegisterParentInfo)
            .def("ResolveParentInformation", &CompositionSequence::ResolveParentInformation),
        def("CreateCompositionSequence", &CreateCompositionSequence)
    ];
    return true;
}

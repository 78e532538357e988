/*
 * Builds timers for Lua from a delay and a handler. The handler and optional target become an
 * invocation through ScriptHandler, which is wrapped in a new autoreleased Timer. The factories
 * are registered under two overloaded names: a CreateTimer handler takes no argument, and a
 * CreateEchoTimer handler receives a Timer pointer.
 */
#include "framework/script/TimerBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/Timer.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

wf::Timer* NewTimer(float delay, const ph::Pointer<wf::Invocation>& action)
{
    // action.Get() passes the raw pointer, while the caller's temporary Pointer holds the
    // invocation's only reference. That reference goes away after this call, so the Timer must
    // take a reference of its own to keep the action.
    return ph::Autorelease(new wf::Timer(action.Get(), delay));
}

wf::Timer* NewEchoTimer(float delay, const ph::Pointer<wf::InvocationArg<wf::Timer*>>& echo)
{
    return ph::Autorelease(new wf::Timer(echo.Get(), delay));
}

wf::Timer* CreateTimer(float delay, const luabind::object& handler)
{
    return NewTimer(delay, wf::MakeScriptInvocation(handler));
}

wf::Timer* CreateTargetTimer(float delay, const luabind::object& handler,
                             const luabind::object& target)
{
    return NewTimer(delay, wf::MakeScriptInvocation(handler, target));
}

wf::Timer* CreateEchoTimer(float delay, const luabind::object& handler)
{
    return NewEchoTimer(delay, wf::MakeScriptInvocationArg<wf::Timer*>(handler));
}

wf::Timer* CreateTargetEchoTimer(float delay, const luabind::object& handler,
                                 const luabind::object& target)
{
    return NewEchoTimer(delay, wf::MakeScriptInvocationArg<wf::Timer*>(handler, target));
}

} // namespace

bool RegisterTimerBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::Object), "Object", "RegisterTimerBindings"))
        return false;
    using namespace luabind;
    using wf::Timer;
    // Each name is defined twice, which forms a luabind overload set chosen by argument count: two
    // arguments select the handler-only form and three select the target form.
    module(state)[
        class_<Timer, wf::Object, ph::Pointer<Timer>>("Timer")
            .def("SetTimeToFire", &Timer::SetTimeToFire)
            .def("GetTimeToFire", &Timer::GetTimeToFire)
            .property("timeToFire", &Timer::GetTimeToFire, &Timer::SetTimeToFire)
            .property("cyclic", &Timer::IsCyclic, &Timer::SetCyclic),
        def("CreateTimer", &CreateTimer),
        def("CreateTimer", &CreateTargetTimer),
        def("CreateEchoTimer", &CreateEchoTimer),
        def("CreateEchoTimer", &CreateTargetEchoTimer)
    ];
    return true;
}

/*
 * Adds the game application class to Lua on top of the already registered "Application" binding,
 * along with two free functions for mouse tracking. Most methods bind GFApp members directly. The
 * cursor display mode goes through a wrapper so that Lua receives a number. Mouse tracking acts on
 * whatever wf::Application instance exists, turning method names on a Lua target into invocation
 * arguments that the application later calls back with points.
 */
#include "game/script/GFAppBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"
#include "framework/widgets/Cursor.h"
#include "game/app/GFApp.h"
#include "game/screens/ScreenStack.h"

#include <luabind/function.hpp>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>

namespace {

using gf::GFApp;
using Point = ph::Vector<float>;

// By reference, as every method's object: called without it, a script error.
int GetCursorDisplayMode(GFApp& application)
{
    // The mode is cast to int so that Lua gets a plain number instead of a value of an
    // unregistered enum type.
    return static_cast<int>(application.GetCursorDisplayMode());
}

void TrackMouse(const ph::string& moveMethod, const ph::string& endMethod,
                const luabind::object& target)
{
    // With no application instance the call does nothing; StopMouseTracking behaves the same way.
    wf::Application* application = wf::Application::Instance();
    if (!application)
        return;
    // Each method name is paired with the Lua target so the application can call
    // target[name](target, point). These locals hold both arguments for the length of the call,
    // and TrackMouse receives them as raw pointers.
    const ph::Pointer<wf::InvocationArg<Point>> move =
        wf::MakeMethodInvocationArg<Point>(moveMethod, target);
    const ph::Pointer<wf::InvocationArg<Point>> end =
        wf::MakeMethodInvocationArg<Point>(endMethod, target);
    application->TrackMouse(move.Get(), end.Get());
}

void StopMouseTracking()
{
    if (wf::Application* application = wf::Application::Instance())
        application->StopMouseTracking();
}

} // namespace

bool RegisterGFAppBindings(lua_State* state)
{
    using namespace luabind;
    // Without "Application" registered, the derived class cannot be declared, so registration
    // stops and answers false.
    if (!wf::IsClassRegistered(state, typeid(wf::Application), "Application",
                               "RegisterGFAppBindings"))
        return false;
    module(state)[
        class_<GFApp, wf::Application, ph::Pointer<GFApp>>("GFApp")
            .def("getMainScreenStack", &GFApp::getMainScreenStack)
            .def("getCursorByName", &GFApp::getCursorByName)
            .def("addCursor", &GFApp::addCursor)
            .def("setDefaultCursor", &GFApp::setDefaultCursor)
            .def("GetCursorDisplayMode", &GetCursorDisplayMode)
            .def("SetCursorDisplayMode", &GFApp::SetCursorDisplayMode)
            .def("SetCursorVisible", &GFApp::SetCursorVisible)
            .def("GetCursorVisible", &GFApp::GetCursorVisible),
        def("trackMouse", &TrackMouse),
        def("stopMouseTracking", &StopMouseTracking)
    ];
    return true;
}

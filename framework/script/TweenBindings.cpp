/*
 * Exposes the element tween functions and the world-position query to Lua as globals. Each
 * overloaded C++ function is first bound to a function pointer of one exact signature, so both
 * overloads can be registered under the same Lua name.
 */
#include "framework/script/TweenBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/Animator.h"
#include "framework/Element.h"
#include "framework/Tween.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

bool RegisterTweenBindings(lua_State* state)
{
    using namespace luabind;
    using wf::Animator;
    using wf::Element;
    // Taking the address of an overloaded function needs a target type; these four pointers pick
    // the from-to and to-only forms.
    Animator* (*opacityFromTo)(Element*, float, float, float) = &wf::opacityElementTo;
    Animator* (*opacityTo)(Element*, float, float) = &wf::opacityElementTo;
    Animator* (*scaleFromTo)(Element*, float, float, float, float, float) = &wf::scaleElementTo;
    Animator* (*scaleTo)(Element*, float, float, float) = &wf::scaleElementTo;
    module(state)[
        def("moveElementTo", &wf::moveElementTo),
        def("angleElementTo", &wf::angleElementTo),
        def("opacityElementTo", opacityFromTo),
        def("opacityElementTo", opacityTo),
        def("scaleElementTo", scaleFromTo),
        def("scaleElementTo", scaleTo),
        def("getElementWorldPosition", &wf::getElementWorldPosition)
    ];
    return true;
}

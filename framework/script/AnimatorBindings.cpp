/*
 * Exposes the animator to Lua. Registration first checks that the base class Object is already
 * known to the scripts, then registers Animator, held by ph::Pointer, with its key, timing and
 * playback methods and two free functions. The CreateAnimator factory hands each new animator to
 * the autorelease pool instead of to the caller.
 */
#include "framework/script/AnimatorBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/Animator.h"
#include "framework/PositionSpline.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

wf::Animator* CreateAnimator()
{
    return ph::Autorelease(new wf::Animator);
}

} // namespace

bool RegisterAnimatorBindings(lua_State* state)
{
    // Animator names Object as its luabind base, so Object must be registered first; if it is not,
    // nothing is registered and the call answers false.
    if (!wf::IsClassRegistered(state, typeid(wf::Object), "Object", "RegisterAnimatorBindings"))
        return false;
    using namespace luabind;
    using wf::Animator;
    module(state)[
        class_<Animator, wf::Object, ph::Pointer<Animator>>("Animator")
            .def("setFPS", &Animator::setFPS)
            .def("SetMode", &Animator::SetMode)
            .def("SetKey", &Animator::SetKey)
            .def("Play", &Animator::Play)
            .def("PlayAt", &Animator::PlayAt)
            .def("SetLifeTime", &Animator::SetLifeTime)
            .def("SetAnimationTime", &Animator::SetAnimationTime)
            .def("SetToStart", &Animator::SetToStart)
            .def("SetToFinish", &Animator::SetToFinish)
            .def("Shift", &Animator::Shift)
            .def("reserve", &Animator::reserve)
            .def("EraseAllKeys", &Animator::EraseAllKeys),
        def("CreateAnimator", &CreateAnimator),
        def("MakePositionKeysBySpline", &wf::MakePositionKeysBySpline)
    ];
    return true;
}

/*
 * Registers ProgressBar under GUIControl, with a global factory that hands each new bar to the
 * current autorelease pool.
 */
#include "framework/script/ProgressBarBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/widgets/ProgressBar.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::ProgressBar;

// A script that keeps the bar beyond the current pool must attach it or call AddRef.
ProgressBar* CreateProgressBar()
{
    return ph::Autorelease(new ProgressBar);
}

} // namespace

bool RegisterProgressBarBindings(lua_State* state)
{
    // GUIControl must already be registered; otherwise nothing here is added and the caller gets
    // false.
    if (!wf::IsClassRegistered(state, typeid(wf::GUIControl), "GUIControl",
                               "RegisterProgressBarBindings"))
        return false;
    using namespace luabind;
    // "progress" and "GetProgress" read through GetValue, the same getter as "value". Only their
    // setter, SetProgress, differs from the "value" setter.
    module(state)[
        def("CreateProgressBar", &CreateProgressBar),
        class_<ProgressBar, wf::GUIControl, ph::Pointer<ProgressBar>>("ProgressBar")
            .def("GetValue", &ProgressBar::GetValue)
            .def("SetValue", &ProgressBar::SetValue)
            .property("value", &ProgressBar::GetValue, &ProgressBar::SetValue)
            .def("GetProgress", &ProgressBar::GetValue)
            .def("SetProgress", &ProgressBar::SetProgress)
            .property("progress", &ProgressBar::GetValue, &ProgressBar::SetProgress)
            .def("GetVerticalMargin", &ProgressBar::GetVerticalMargin)
            .def("SetVerticalMargin", &ProgressBar::SetVerticalMargin)
            .property("verticalMargin", &ProgressBar::GetVerticalMargin,
                      &ProgressBar::SetVerticalMargin)
            .def("GetHorizontalMargin", &ProgressBar::GetHorizontalMargin)
            .def("SetHorizontalMargin", &ProgressBar::SetHorizontalMargin)
            .property("horizontalMargin", &ProgressBar::GetHorizontalMargin,
                      &ProgressBar::SetHorizontalMargin)
            .def("SetBackgroundTexture", &ProgressBar::SetBackgroundTexture)
            .def("SetProgressTexture", &ProgressBar::SetProgressTexture)
    ];
    return true;
}

/*
 * Registers the ScrollView Lua class and its CreateScrollView factory. When IsClassRegistered
 * reports the GUIControl base missing, the function returns false before registering anything, so
 * it has to run after the GUIControl bindings.
 */
#include "framework/script/ScrollViewBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/widgets/ScrollView.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::ScrollView;

ScrollView* CreateScrollView()
{
    // The new view goes to the current autorelease pool and is dropped with the pool unless
    // something else takes a reference to it.
    return ph::Autorelease(new ScrollView);
}

} // namespace

bool RegisterScrollViewBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::GUIControl), "GUIControl",
                               "RegisterScrollViewBindings"))
        return false;
    using namespace luabind;
    module(state)[
        class_<ScrollView, wf::GUIControl, ph::Pointer<ScrollView>>("ScrollView")
            .def("GetContentView", &ScrollView::GetContentView)
            .def("SetContentView", &ScrollView::SetContentView)
            .property("contentView", &ScrollView::GetContentView, &ScrollView::SetContentView)
            .def("GetScrollStep", &ScrollView::GetScrollStep)
            .def("SetScrollStep", &ScrollView::SetScrollStep)
            .property("scrollStep", &ScrollView::GetScrollStep, &ScrollView::SetScrollStep)
            .def("ScrollTo", &ScrollView::ScrollTo),
        def("CreateScrollView", &CreateScrollView)
    ];
    return true;
}

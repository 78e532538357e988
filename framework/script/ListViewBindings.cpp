/*
 * Registers ListView under GUIControl, plus a global factory, once GUIControl is known to this
 * state.
 */
#include "framework/script/ListViewBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/widgets/ListView.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::ListView;

// The new list's first reference belongs to the current autorelease pool. A script that keeps the
// list beyond that pool must attach it or call AddRef.
ListView* CreateListView()
{
    return ph::Autorelease(new ListView);
}

// The Lua number arrives as a wf::Color32 written as 0xAARRGGBB; for example, 0xFF00FF00 is opaque
// green.
void SetSelectionColor(ListView* list, wf::Color32 argb)
{
    list->SetSelectionColor(argb);
}

} // namespace

bool RegisterListViewBindings(lua_State* state)
{
    // When GUIControl is missing, this fails with a log line before anything is registered.
    if (!wf::IsClassRegistered(state, typeid(wf::GUIControl), "GUIControl",
                               "RegisterListViewBindings"))
        return false;
    using namespace luabind;
    // SelectItem is overloaded: a Lua string selects by item text, and a Lua integer selects by
    // the int32_t value given with AddItem.
    void (ListView::*selectByText)(const ph::string&) = &ListView::SelectItem;
    void (ListView::*selectByValue)(int32_t) = &ListView::SelectItem;
    module(state)[
        class_<ListView, wf::GUIControl, ph::Pointer<ListView>>("ListView")
            .def("AddItem", &ListView::AddItem)
            .def("RemoveAllItems", &ListView::RemoveAllItems)
            .def("SelectItem", selectByText)
            .def("SelectItem", selectByValue)
            .def("GetSelectedItem", &ListView::GetSelectedItem)
            .def("SetSelectionColor", &SetSelectionColor)
            .def("GetSelectedPos", &ListView::GetSelectedPos)
            .def("SetSelectedPos", &ListView::SetSelectedPos)
            .property("selectedPos", &ListView::GetSelectedPos, &ListView::SetSelectedPos)
            .def("GetSelectionAnimation", &ListView::GetSelectionAnimation)
            .def("SetSelectionAnimation", &ListView::SetSelectionAnimation)
            .def("SetLineHeight", &ListView::SetLineHeight),
        def("CreateListView", &CreateListView)
    ];
    return true;
}

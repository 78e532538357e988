#pragma once

struct lua_State;

// Registers the Lua class "ListView" (base "GUIControl") with
// "AddItem"(text, value), "RemoveAllItems", "SelectItem"(text) or
// (value), "GetSelectedItem" (the text, empty when nothing is selected),
// "SetSelectionColor"(0xAARRGGBB), "selectedPos" (getter, setter,
// property), "GetSelectionAnimation", "SetSelectionAnimation" and
// "SetLineHeight", and "CreateListView"() -> a new list view handed to the
// current autorelease pool.
bool RegisterListViewBindings(lua_State* state);

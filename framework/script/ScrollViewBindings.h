#pragma once

struct lua_State;

// Registers the Lua class "ScrollView" (base "GUIControl") with
// "contentView" (getter, setter, property; the content becomes the view's
// child), "scrollStep" and "ScrollTo"(position), and "CreateScrollView"() ->
// a new scroll view handed to the current autorelease pool.
bool RegisterScrollViewBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the Lua class "PhysTree" (base "Element", which must be
// registered first): constructor (gravity, wind), both points, the new tree
// belonging to its Lua value; "addLeaf"(image, position, pivot) and
// "addBackground"(image); and the factories "createPhysTree"(gravity, wind)
// and "createPhysTree"(backgroundImage, gravity, wind), whose tree is handed
// to the current autorelease pool.
bool RegisterPhysTreeBindings(lua_State* state);

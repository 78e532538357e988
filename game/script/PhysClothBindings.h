#pragma once

struct lua_State;

// Registers the Lua class "PhysCloth" (base "Element", which must be
// registered first): constructor (texture, columns, rows, density,
// linearDamping, springFrequency, springDamping, verticalLengthFactor,
// weldTopRow), the new cloth belonging to its Lua value; "applyWind"
// (directionX, directionY, speed, strength, frequency) and "cancelWind".
bool RegisterPhysClothBindings(lua_State* state);

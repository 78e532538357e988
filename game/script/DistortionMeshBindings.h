#pragma once

struct lua_State;

// Registers the Lua class "DistortionMesh" (base "SpriteElement", which must
// be registered first): constructor (animation, rows, cols), the new mesh
// belonging to its Lua value; "setDisplacement"(row, col, dx, dy) from the
// node's grid point and (row, col, dx, dy, reference) with reference 0 the
// grid point, 2 the grid's centre, anything else the top-left corner.
bool RegisterDistortionMeshBindings(lua_State* state);

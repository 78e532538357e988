#pragma once

struct lua_State;

// Registers the script geometry:
//   Point(x, y) with read-write fields x and y;
//   Rect (made by engine functions only) with read-write "origin" and "size"
//     (each a Point) and read-only minX, minY, maxX, maxY, width, height;
//   TableToDWORD(value) -> ARGB number of a colour table {r =, g =, b = [, a =]};
//   TestPointInRect(px, py, x, y, width, height) -> bool, edges inside.
bool RegisterGeometryBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the tween functions, each taking the element first:
//   moveElementTo(element, duration, x, y)
//   angleElementTo(element, duration, angle)
//   opacityElementTo(element, duration, [from,] to)
//   scaleElementTo(element, duration, [fromX, fromY,] toX, toY)
// (each returns the playing animator, or nil for a duration of 0) and
//   getElementWorldPosition(element) -> Point.
bool RegisterTweenBindings(lua_State* state);

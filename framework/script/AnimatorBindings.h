#pragma once

struct lua_State;

// Registers the Lua class "Animator" (base "Object"): setFPS, SetMode,
// SetKey(trace, time, value), Play, PlayAt, SetLifeTime, SetAnimationTime,
// SetToStart, SetToFinish, Shift, reserve, EraseAllKeys; and the functions
// CreateAnimator() (autoreleased, not attached: add it to an element) and
// MakePositionKeysBySpline(animator, p0, p1, p2, p3, steps, timeScale,
// timeOffset).
bool RegisterAnimatorBindings(lua_State* state);

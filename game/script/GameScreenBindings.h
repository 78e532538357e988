#pragma once

struct lua_State;

// Registers the script class "GameScreen" (base "Screen", which must be
// registered first), constructed with a name, with "CreateObject"(name,
// image, x, y, z, angleDegrees, sx, sy), "DestroyObject" and "RemoveObject"
// (name), "GetGameObjectByName"(name), "GetObjectAtIndex"(id),
// "GetRandomObject"(excludes), "GetRandomObjects"(count, excludes),
// "GetRandomObjectsIndices"(count, excludes) (excludes a "vector_string";
// the last two answer tables from 1), "GetAllObjects", "GetTask",
// "SetTask"(task) (the screen takes the task over), "SetObjectsRoot"(element),
// "InstantDraw", "StencilOn", "StencilOff", and the callbacks the engine
// calls, each answering true by default:
//   onGameObjectLeftDown/LeftUp/Click/RightDown/RightUp(object)
//   onGameObjectMouseIn/MouseOut(object)
//   onLeftMouseDown(point), onRightMouseDown(point)
// The releases keep the "Screen" callbacks onLeftMouseUp(x, y) and
// onRightMouseUp(x, y).
bool RegisterGameScreenBindings(lua_State* state);

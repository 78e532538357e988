#pragma once

struct lua_State;

// Registers the script class "GameObject" (bases "SpriteElement" and
// "EventDispatcher", which must be registered first; no constructor: objects
// come from a game screen's "CreateObject") with "AddListener"(eventType,
// methodName, target), "AddParticleSystem"(definitionName, textureName or
// sprite, spreadOverObject) (nil, with a log line, without a sprite),
// "GetParticleSystemByIndex"(index), "GetBounds", "SetCursorName"(name),
// "AttachJumpTo"(element), "ReplaceBy"(element), "testPoint"(point) and
// "Destroy", which also takes the object out of its screen.
bool RegisterGameObjectBindings(lua_State* state);

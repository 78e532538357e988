#pragma once

struct lua_State;

// Registers the script class "SimpleButton" (base "VantryGUIElement", which
// must be registered first) and its factory:
//   CreateSimpleButton(name, textureName) -> a button showing the image as
//     four frames stacked from the top (normal, pressed, hover, disabled),
//     handed to the current autorelease pool (add it to a screen or
//     element);
// methods "SetTexture"(textureName, normal, pressed, hover, disabled),
// "GetTexture", "GetCaption" (the caption label, then centred on the
// button; show it with Show), "SetSwitchMode"(on), "IsSwitch",
// "SetSwitch"(on), "GetSwitch", "SetHitTestBoundsOnly"(on),
// "GetHitTestBoundsOnly" and the property "hitTestBoundsOnly",
// "SetActionSound"(soundName), "SetMouseOverSound"(soundName),
// "attachToMouse", "detachFromMouse", "SetRightAction"(methodName, target)
// (target[methodName](target, button) after a right click). The left click
// handler is the "GUIElement" action.
bool RegisterSimpleButtonBindings(lua_State* state);

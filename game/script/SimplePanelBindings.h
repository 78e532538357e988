#pragma once

struct lua_State;

// Registers the script class "SimplePanel" (base "VantryGUIElement", which
// must be registered first) and its factories, whose panels are handed to
// the current autorelease pool (add them to a screen or element):
//   CreateSimplePanelSolid(name, width, height, r, g, b, a) -> a panel
//     filled with the colour (alpha last here);
//   CreateSimplePanelTextured(name, width, height, textureName) -> a panel
//     showing the image (a width or height of 0 takes the image's);
// methods "SetBgTexture"(textureName), "GetBgTexture", "SetBgColor"(a, r,
// g, b) (alpha first) and "GetBgColor".
bool RegisterSimplePanelBindings(lua_State* state);

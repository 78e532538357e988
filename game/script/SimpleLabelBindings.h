#pragma once

struct lua_State;

// Registers the script class "SimpleLabel" (base "VantryGUIElement", which
// must be registered first) and its factory:
//   CreateSimpleLabel(name) -> a label whose text is its name, handed to the
//     current autorelease pool (add it to a screen or element);
// methods "SetText"(text), "GetText", "SetTextAlignment"(horizontal,
// vertical) with "left"/"center"/"right" and "top"/"center"/"bottom",
// "SetTextColor"(a, r, g, b), "GetTextColor", "SetBgColor"(a, r, g, b),
// "GetBgColor", "SetFont"(name), "SetFontScale"(scale), "SetFontTracking"
// (pixels), "SetFontSpacing"(factor), "SetFontAngle"(radians).
bool RegisterSimpleLabelBindings(lua_State* state);

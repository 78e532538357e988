#pragma once

struct lua_State;

// Registers the class "ParticleSystem" (base "Element", which must be
// registered first; no constructor) with "MoveTo"(x, y), "Fire",
// "GetParticleSprite", "SetEmiterRect"(x, y, w, h, ellipse),
// "SetEmiterRect"(rect, ellipse) and "GetEmiterRect", and the function
// "CreateParticleSystem"(definitionName, sprite), whose new system goes to
// the autorelease pool (nil, with a log line, without a sprite). Numbers
// that are not finite are script errors.
bool RegisterParticleSystemBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the class "SoundElement" (base "Object"; the constructor
// SoundElement(name) gives the new element to its Lua value) with "Play"(loop),
// "Pause", "StopSound", "IsPlaying", "GetVolume", "SetVolume" and the property
// "volume", and the global "CreateSound"(name), whose new element's one
// reference belongs to the script. The "Object" class must be registered
// first.
bool RegisterSoundElementBindings(lua_State* state);

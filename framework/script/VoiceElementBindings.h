#pragma once

struct lua_State;

// Registers the class "VoiceElement" (base "Object"; the constructor
// VoiceElement(name) gives the new element to its Lua value) with "Play"(loop),
// "StopSound", "IsPlaying", "GetVolume", "SetVolume" and the property "volume",
// and the global "CreateVoice"(name), whose new element's one reference
// belongs to the script. The "Object" class must be registered first.
bool RegisterVoiceElementBindings(lua_State* state);

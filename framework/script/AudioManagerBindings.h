#pragma once

struct lua_State;

// Registers the class "AudioManager" (no constructor: scripts reach the one
// manager through "GetAudioManager") with its group volumes as properties
// ("soundVolume", "musicVolume", "voiceVolume"), the loading methods
// ("addSound", "addMusic", "addVoice": name, file -> true when loaded) and the
// play helpers by name, several of them under two spellings ("PlaySound" and
// "playSound", ...); and the globals "GetAudioManager", "PlaySound"(manager,
// name, loop), "LoadSound", "LoadMusic", "LoadVoice" and the Get/Set pairs of
// the three group volumes.
bool RegisterAudioManagerBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the class "MovieElement" (base "SpriteElement", no constructor)
// with "PlayMovie"(video, audio), "StopMovie", "IsPlaying", "SetRepeat" and
// "setVolume", and the global "CreateMovie"(), whose new element's one
// reference belongs to the script. "Destroy" on a movie element also stops
// its movie. The "SpriteElement" class must be registered first.
bool RegisterMovieElementBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the Lua class "WaterMesh" (base "DistortionMesh", which must be
// registered first): constructor (animation, rows, cols, amplitude,
// frequency, waveLength), the new mesh belonging to its Lua value;
// "setAmplitude", "getAmplitude", "setFrequency", "getFrequency",
// "setWaveLength", "getWaveLength" (a value of 0 stays 0).
bool RegisterWaterMeshBindings(lua_State* state);

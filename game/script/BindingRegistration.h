#pragma once

struct lua_State;

// Registers every script class and function of the engine and the game, in
// the one order that puts each Lua class after its Lua bases. The program
// entry calls it once, right after the script engine opened its state.
void RegisterAllBindings(lua_State* state);

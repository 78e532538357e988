#pragma once

struct lua_State;

// Registers the game module: the script class "VantryApp" (base "GFApp",
// which must be registered first; not constructible from Lua) with
// "getSecondSprite" (always nil), "getGameScreen" and "DisplayMessage"
// (caption, text); the class "vector_string" (constructible: "push_back"
// (text), "get"(index) from 0, "size", "erase"(index from 0); an index
// outside the list is a script error); and the functions
//   getVantry() -> the application, nil when there is none;
//   isThisElement(value) -> true for any scene element, false otherwise;
//   CaseInsensitiveCompare(a, b) -> equal apart from letter case;
//   OpenSurveyURL() -> nothing.
// (The profile streams and the credits list join with their own parts.)
bool RegisterVantryAppBindings(lua_State* state);

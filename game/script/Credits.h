#pragma once

#include <luabind/object.hpp>

// Fills the scripts' credits list: calls its methods "addImage"(path),
// "addSpace"(), "addTitle"(text) and "addHeading2"(text), each with the list
// as its first argument, in the credits' fixed order (the two logo images,
// eighteen sections, three spaces and the closing notice: 99 calls).
//
// A value that is no userdata gets no call and answers false. A call that
// fails (a missing method, a Lua error inside one) ends the filling: what
// was added stays, the answer is false, and the script engine's error
// handler has logged the Lua message. True when every call was made.
bool FillCredits(const luabind::object& list);

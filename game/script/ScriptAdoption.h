#pragma once

#include <luabind/object.hpp>
#include <luabind/wrapper_base.hpp>

namespace ph {
class RefCounter;
} // namespace ph

namespace gf {

// C++ takes over a script-extensible object (one whose class derives from the
// binding layer's wrapper base) that a Lua value made and still owns: the Lua
// value gives up its reference, and the object keeps its Lua self (with the
// script's methods and fields) alive for as long as C++ keeps the object.
// Call it once the engine holds its own reference (a stack, a parent);
// afterwards only the engine's references keep the object; its destructor
// calls DetachScriptSelf so that Lua values kept longer fail cleanly.
//
// Nothing happens for objects of other classes, objects made by C++ and
// objects already taken over, so it is safe to call on every push.
void AdoptScriptObject(const luabind::object& value, ph::RefCounter* object);

// Has Lua made this wrapper (so that it has a Lua self, alive or collected)?
bool HasScriptSelf(const luabind::wrap_base& wrapper);

// Called by a wrapper's destructor: a Lua value that still refers to the
// dying object forgets it, so a script that kept one gets a script error
// when it uses it instead of reaching freed memory.
void DetachScriptSelf(const luabind::wrap_base& wrapper);

} // namespace gf

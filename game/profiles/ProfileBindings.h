#pragma once

struct lua_State;

// The save-profile functions of the game module, over the player data
// folder: "CreateProfileSerializer"(name) answers an "OutputStream" (never
// nil: one that writes nothing when the file cannot be made or the name is
// refused), "CreateProfileDeserializer"(name) an "IInputStream" or nil when
// there is no such profile (or one of more than 16 MiB, far beyond any the
// game writes: damaged, with an error line), and "DeleteProfileFile"(name)
// removes one. Names that would leave the folder, or that a save could take
// for its temporary file, are refused with an error line (ProfilePath.h).
//
// "OutputStream" has "WriteString"(text), "WriteNumber"(number) and
// "SerializePair"(text, number); "IInputStream" has "ReadString" (an empty
// string when no text can be read), "ReadNumber" (0 past the end) and
// "testCheckSum". Both have the Lua base "RefCounter", which must be
// registered first, and no constructor. A stream given to a script carries
// one reference that the script owns and gives back with "Release" (or
// "Autorelease"): only then is a written profile completed with its
// checksum and put in place of the previous one, which stays as it was
// until then.
bool RegisterProfileBindings(lua_State* state);

#pragma once

#include "foundation/String.h"
#include "game/app/ProgramVariant.h"

#include <vector>

// The program's start-up order from its command line to its exit. arguments
// are the command-line words after the program's name (the shell has split
// and unquoted them). Options:
//   --killmusic                     _KILL_MUSIC = true
//   --nologo, -n                    _START_WITH_LOGO = false (the game sets it
//                                   back to true before its scripts start;
//                                   only the screensaver keeps it)
//   --loadlevel=NAME, -l NAME       _START_WITH_LEVEL = NAME
//   --fullscreen[=V]                _FULLSCREEN = (V is "1")
//   --execute=LUA, -e LUA           runs the Lua text before the start-up
// The long form wins over the short one; other options are ignored.
//
// Returns the exit code: 0, also when the game could not start (the reason
// is on standard error and in the log).
int RunProgram(const std::vector<ph::string>& arguments, ProgramVariant variant);

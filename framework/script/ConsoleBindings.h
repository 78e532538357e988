#pragma once

struct lua_State;

// Registers the Lua class "Console" (base "Element", no constructor: methods
// "Log", "BlockExecution", "RegisterCommand"), the function "ShowConsole"
// (which does nothing: scripts open the console by showing it and calling
// Go), and the global "Console", the main console. Then registers the
// command names "exit", "collectGarbage" and "dropTextureCache" and runs the
// built-in chunk that defines the table ConsoleCommands and the function
// ProcessConsoleCommand(console, line), which runs the entry named by the
// line's first word (words are runs of letters and digits) with the list of
// words, or answers "Command not found: '<line>'". Scripts may add entries
// and register their names for completion.
bool RegisterConsoleBindings(lua_State* state);

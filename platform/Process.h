#pragma once

#include <string>
#include <vector>

namespace platform {

// Splits a command line into arguments the way a program written for the
// Windows C runtime reads its own, which is how scripts write them: blanks
// and tabs separate arguments; double quotes group blanks into one argument
// and are dropped; inside quotes "" stands for one quote; \" is a quote in
// any place; backslashes are literal unless they come before a quote, where
// each pair of them stands for one backslash.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the program file with these arguments (it sees its own path as
// argument 0, then these) and blocks until it ends. No shell reads anything:
// the arguments arrive as given. Returns the program's exit status, 128 plus
// the signal number when a signal ended it, or -1 when it could not start.
int RunProgramAndWait(const std::string& programPath, const std::vector<std::string>& arguments);

// The same for a program looked up on PATH; arguments[0] is its name.
int RunCommandAndWait(const std::vector<std::string>& arguments);

// Whether a program of this name can be found on PATH.
bool IsCommandAvailable(const std::string& name);

} // namespace platform

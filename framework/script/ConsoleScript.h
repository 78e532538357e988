#pragma once

#include "foundation/String.h"

namespace wf {

class Console;

// Calls the scripts' global "ProcessConsoleCommand" with the console and the
// line and answers its reply. A missing function, a Lua error or a reply
// that is no string is logged and answers empty.
ph::string CallProcessConsoleCommand(Console* console, const ph::string& line);

} // namespace wf

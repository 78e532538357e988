#pragma once

#include "foundation/String.h"

namespace gf {

// The file a script's profile name stands for: folder (the player data
// folder, ending with a separator) followed by the name. Names come from
// scripts, so only names that stay inside the folder are taken: an empty
// name, an absolute one, one with a ".." segment or a zero byte is refused
// (false, after an error line naming the operation). So is a name ending like
// a save's temporary file ("x.tmp-" and six letters or digits), which the save
// of profile "x" would remove. Backslashes count as separators, as the file
// layer turns them into slashes; sub-folders are allowed.
bool ResolveProfilePath(const ph::string& folder, const ph::string& name, const char* operation,
                        ph::string& path);

} // namespace gf

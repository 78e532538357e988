#pragma once

#include <string>

namespace platform {

// Checks the chunk layout of a RIFF/WAVE file before the sound library reads
// it: every chunk before the sample data, and every entry of a LIST chunk,
// must fit inside what encloses it. The library loops forever on some
// entries whose sizes run past their list. Files of other kinds pass.
// False, with the reason in `problem`, when the layout cannot be right.
bool RiffLayoutFits(const std::string& path, std::string& problem);

} // namespace platform

#pragma once

#include "foundation/String.h"

namespace wf {

// Paths that scripts give relative to the program's folder. Backslashes (as
// scripts written for Windows use them) become slashes. The path must stay
// inside the folder: an absolute path or a ".." segment makes it unusable,
// and the result is false.
bool ToContentPath(const ph::string& scriptPath, ph::string& contentPath);

// The part after the last '/' (the whole text without one); empty for a
// path that ends in '/' and for "." and "..", which name no file.
ph::string ContentFileName(const ph::string& contentPath);

} // namespace wf

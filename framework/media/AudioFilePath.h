#pragma once

#include "foundation/String.h"

namespace wf {

// The path an audio file name from a script stands for: the program's base
// path (with its trailing "/") followed by the name, no separator added.
// Until the process-wide file system service exists the base path is kept
// here; the start-up sets it to the program's folder.
ph::string MakeAudioFilePath(const ph::string& file);
void SetAudioBasePath(const ph::string& basePath);

} // namespace wf

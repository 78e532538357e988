#pragma once

// Shared by the fuzz programs: a quiet log (every rejected input would write
// an error line) and a scratch folder of this process for readers that only
// open files by name.

#include "foundation/Data.h"
#include "foundation/Pointer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Silences the log and makes the scratch folder; call from
// LLVMFuzzerInitialize.
void Setup();

// Writes the input to <scratch>/<name> and returns that path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// The input as the engine's own buffer, for readers of memory.
ph::Pointer<ph::Data<char>> CopyInput(const uint8_t* data, size_t size);

// The scratch folder (absolute, ends without a slash).
const std::string& ScratchFolder();

} // namespace fuzz

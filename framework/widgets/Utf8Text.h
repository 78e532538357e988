#pragma once

#include "foundation/String.h"

#include <cstddef>

namespace wf {

// Characters of UTF-8 text: every byte that does not continue a sequence
// (10xxxxxx) starts one.
size_t CountUtf8Characters(const ph::string& text);
// The text without its last character (the bytes from the last start byte
// on); empty text stays empty.
ph::string DropLastUtf8Character(const ph::string& text);

} // namespace wf

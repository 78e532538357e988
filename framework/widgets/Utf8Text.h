#pragma once

#include "foundation/String.h"

#include <cstddef>

namespace wf {

// The text without its last character (the bytes from the last start byte
// on); empty text stays empty.
ph::string DropLastUtf8Character(const ph::string& text);

} // namespace wf

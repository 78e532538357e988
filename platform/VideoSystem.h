#pragma once

#include <string>

namespace platform {

// Starts the window system on first use (and keeps it for the life of the
// process). False, with the reason in error, when it cannot start.
bool StartVideo(std::string* error = nullptr);

} // namespace platform

#pragma once

#include <string>

namespace platform {

// Replaces a file's contents the way saves are written: into a temporary
// file in the same folder, flushed to the disk and closed, then renamed over
// the file. A crash, a kill or a full disk at any moment leaves either the
// old file or the new one, never a cut one. A new file gets the usual
// permissions, an existing one keeps its own. False, with the reason in
// error, when the file was left as it was.
bool WriteFileSafely(const std::string& path, const std::string& contents,
                     std::string* error = nullptr);

enum class CopyOutcome {
    Copied,       // the target did not exist and is now a full copy
    TargetExists, // a copy was there already and is left as it is
    NoSource,     // the source is missing or not a regular file
    Failed,       // reading or writing failed; no target was made
};

// Copies a regular file to a target that does not exist yet, never
// replacing one that does: the copy is written in full to a temporary file
// beside the target and only then put in place, so an interrupted copy
// leaves no target at all.
CopyOutcome CopyFileIfAbsent(const std::string& source, const std::string& target,
                             std::string* error = nullptr);

} // namespace platform

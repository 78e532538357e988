#pragma once

#include <string>

namespace platform {

// The user's folders as the desktop names them (the XDG base and user
// directories). Paths come without a trailing '/'.

// $XDG_DATA_HOME, or $HOME/.local/share when that is unset or not an
// absolute path; empty when neither gives an absolute path. Not created here.
std::string UserDataHome();

// The desktop and documents folders named in $XDG_CONFIG_HOME/user-dirs.dirs
// (default ~/.config). Empty when the file does not name one, or names the
// home folder itself (the way that file switches a folder off).
std::string UserDesktopFolder();
std::string UserDocumentsFolder();

// Creates the folder and any missing parents. True when it is a folder
// afterwards (one that existed already counts).
bool CreateFolders(const std::string& path);

} // namespace platform

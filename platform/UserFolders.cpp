/*
 * Resolves the user's XDG folders from environment variables and from the user-dirs.dirs file.
 * Base folders take an absolute environment value, or else a fallback below an absolute $HOME. The
 * desktop and documents folders come from the last matching line of the config file, with quotes
 * and backslash escapes undone and a leading $HOME expanded. Every path handed out is absolute
 * with trailing slashes trimmed, or empty.
 */
#include "platform/UserFolders.h"

#include "foundation/RegularFile.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include <filesystem>

namespace platform {
namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsAbsolute(const std::string& path)
{
    // Relative or empty values count as unset, so a relative XDG variable falls back to the folder
    // below home.
    return !path.empty() && path[0] == '/';
}

std::string WithoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept: "/data//" becomes "/data", while "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Home()
{
    const std::string home = Environment("HOME");
    return IsAbsolute(home) ? WithoutTrailingSlashes(home) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback below the home folder.
std::string BaseFolder(const char* variable, const char* fallbackBelowHome)
{
    const std::string value = Environment(variable);
    if (IsAbsolute(value))
        return WithoutTrailingSlashes(value);
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/" + fallbackBelowHome;
}

// One value of user-dirs.dirs: a double-quoted text that starts with
// "$HOME" or "/", with backslash escapes; empty when malformed.
std::string ParseUserDirValue(const std::string& text)
{
    if (text.size() < 2 || text.front() != '"')
        return std::string();
    std::string value;
    bool closed = false;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // An escaped quote becomes part of the value instead of closing it; a backslash at the
        // very end is kept as a plain character.
        if (c == '\\' && i + 1 < text.size()) {
            value += text[++i];
        } else if (c == '"') {
            closed = true;
            break;
        } else {
            value += c;
        }
    }
    if (!closed)
        return std::string();
    // "$HOME" is replaced only when a '/' or nothing follows it: with HOME=/home/a,
    // "$HOME/Desktop" becomes "/home/a/Desktop", while "$HOMEX" is rejected.
    if (value.compare(0, 5, "$HOME") == 0) {
        const std::string home = Home();
        if (home.empty() || (value.size() > 5 && value[5] != '/'))
            return std::string();
        value = home + value.substr(5);
    }
    return IsAbsolute(value) ? WithoutTrailingSlashes(value) : std::string();
}

std::string UserDir(const std::string& key)
{
    const std::string config = BaseFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty())
        return std::string();
    // Only a regular file: opening a FIFO would wait for a writer.
    std::string contents;
    ph::ReadRegularFile(config + "/user-dirs.dirs", contents);
    std::istringstream file(contents);
    std::string line;
    std::string found;
    while (std::getline(file, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        const size_t equals = line.find('=', start);
        // The text between the first non-blank character and '=' must equal the key exactly, so
        // "XDG_DESKTOP_DIR =" with a space before '=' does not match.
        if (equals == std::string::npos || line.compare(start, equals - start, key) != 0)
            continue;
        found = ParseUserDirValue(line.substr(equals + 1)); // the last line wins
    }
    // The comparison is made after trimming, so "$HOME/" becomes "/home/a", equals Home() and
    // yields empty.
    return found == Home() ? std::string() : found;
}

} // namespace

std::string UserDataHome()
{
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserDesktopFolder()
{
    return UserDir("XDG_DESKTOP_DIR");
}

std::string UserDocumentsFolder()
{
    return UserDir("XDG_DOCUMENTS_DIR");
}

bool CreateFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The error code absorbs failures; checking is_directory afterwards accepts a folder that
    // already existed and rejects a path held by a file.
    return std::filesystem::is_directory(path, error);
}

} // namespace platform

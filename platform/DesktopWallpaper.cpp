/*
 * Sets the GNOME desktop background by running gsettings on the background schema, but only when
 * the session's XDG_CURRENT_DESKTOP list names a GNOME variant and the tool is found. The image
 * path becomes a percent-encoded file URI. That URI is written to the picture key and then the
 * dark-style key, and finally the stretch option is set.
 */
#include "platform/DesktopWallpaper.h"

#include "platform/Process.h"

#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

constexpr const char* kSettingsTool = "gsettings";
constexpr const char* kBackgroundSchema = "org.gnome.desktop.background";

bool IsGnomeSession()
{
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (!desktops)
        return false;
    std::stringstream list(desktops);
    std::string name;
    // The variable is a colon-separated list, so "ubuntu:GNOME" matches on its second entry.
    while (std::getline(list, name, ':')) {
        if (name == "GNOME" || name == "GNOME-Classic" || name == "GNOME-Flashback")
            return true;
    }
    return false;
}

// A file address for the path, with every byte outside the unreserved set
// percent-encoded.
std::string FileUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // Each byte becomes two hex digits, high nibble first; a space (32) gives %20.
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

int SetKey(const std::string& key, const std::string& value)
{
    return RunCommandAndWait({kSettingsTool, "set", kBackgroundSchema, key, value});
}

} // namespace

bool IsGnomeDesktopAvailable()
{
    return IsGnomeSession() && IsCommandAvailable(kSettingsTool);
}

bool SetDesktopWallpaper(const std::string& imagePath)
{
    if (imagePath.empty() || imagePath[0] != '/' || !IsGnomeDesktopAvailable())
        return false;
    const std::string uri = FileUri(imagePath);
    if (SetKey("picture-uri", uri) != 0)
        return false;
    // Newer desktops keep a second picture for their dark style; older ones
    // lack the key, which is harmless.
    SetKey("picture-uri-dark", uri);
    // Only the result of picture-uri decides success; the dark key and the options are not
    // checked.
    SetKey("picture-options", "stretched");
    return true;
}

} // namespace platform

/*
 * Shows a message box through SDL when the current video driver is x11 or wayland, and otherwise
 * reports the caption and text to the log or standard error. ShowMessageBox first checks the
 * display, then maps the kind to an SDL box flag. If the check fails or SDL cannot show the box,
 * Report maps the same kind to a log level and writes the text instead.
 */
#include "platform/MessageBox.h"

#include "foundation/Log.h"
#include "platform/VideoSystem.h"
#include "platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// Drivers that draw for a screen a player looks at.
bool HasVisibleDisplay()
{
    // When StartVideo reports failure no driver can be asked, so the box is skipped.
    if (!StartVideo())
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Any other driver name, or none at all, counts as having no screen.
    return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

void Report(const std::string& caption, const std::string& text, MessageBoxKind kind)
{
    const int level = kind == MessageBoxKind::Error     ? ph::kLogError
                      : kind == MessageBoxKind::Warning ? ph::kLogWarning
                                                        : ph::kLogInfo;
    // A logged line reaches standard error too; below the log's threshold it
    // goes there alone.
    if (ph::GetLogVerbosity() >= level)
        ph::LogLine(level) << caption << ": " << text;
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace

bool ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind,
                    Window* parent)
{
    if (HasVisibleDisplay()) {
        const Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                             : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                               : SDL_MESSAGEBOX_INFORMATION;
        // SDL returns 0 when the box was shown and closed. Any other result falls through to the
        // report, so the text is never lost.
        if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(),
                                     parent ? parent->GetSdlWindow() : nullptr) == 0)
            return true;
    }
    Report(caption, text, kind);
    return false;
}

} // namespace platform

// The screensaver program: the game's start-up, except that a settings or
// preview request from the desktop ("/c", "/p" anywhere on the command line)
// ends it at once.
#include "game/app/ProgramEntry.h"

#include <vector>

namespace {

bool IsSettingsOrPreviewRequest(const std::vector<ph::string>& arguments)
{
    ph::string commandLine;
    for (const ph::string& argument : arguments) {
        commandLine += argument;
        commandLine += ' ';
    }
    return commandLine.find("/c") != ph::string::npos ||
           commandLine.find("/p") != ph::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<ph::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (IsSettingsOrPreviewRequest(arguments))
        return 0;
    return RunProgram(arguments, ProgramVariant::kScreensaver);
}

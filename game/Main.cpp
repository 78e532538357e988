// The game program.
#include "foundation/LeakCheck.h"
#include "game/ProgramEntry.h"

#include <vector>

int main(int argc, char** argv)
{
    // Skips argv[0], the program's name; when argc is 0 both ends are argv, so the vector is
    // empty.
    const std::vector<ph::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int code = RunProgram(arguments, ProgramVariant::kGame);
    // Runs only after RunProgram has returned, and the exit code is passed on unchanged.
    ph::CheckLeaksNow();
    return code;
}

// The game program.
#include "game/app/ProgramEntry.h"

#include <vector>

int main(int argc, char** argv)
{
    // Skips argv[0]; with argc at 0 the vector stays empty.
    const std::vector<ph::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunProgram(arguments, ProgramVariant::kGame);
}

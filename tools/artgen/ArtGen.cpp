// artgen <output folder>
//
// Paints the demo game's textures (backgrounds, sprites, the fog band with
// its separate alpha image) into the folder. The output is the same on every
// run; the files are committed under data/textures/.
#include "Art.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Step {
        const char* name;
        bool (*make)(const std::string&);
    };
    const Step steps[] = {
        {"title_bg", artgen::MakeTitleBackground}, {"study_bg", artgen::MakeStudyBackground},
        {"fog", artgen::MakeFogBand},              {"door", artgen::MakeDoor},
        {"key", artgen::MakeKey},                  {"chest", artgen::MakeChest},
        {"lamp", artgen::MakeLamp},                {"note", artgen::MakeNote},
        {"button", artgen::MakeButton},            {"glow", artgen::MakeGlow},
        {"cursor", artgen::MakeCursor},            {"garden_bg", artgen::MakeGardenBackground},
        {"leaf", artgen::MakeLeaf},                {"cloth", artgen::MakeCloth},
        {"water", artgen::MakeWater},
        {"credits logo", artgen::MakeCreditsLogo}, {"credits ornament", artgen::MakeCreditsOrnament},
    };
    for (const Step& step : steps)
        if (!step.make(folder)) {
            std::fprintf(stderr, "artgen: cannot write %s into %s\n", step.name, folder.c_str());
            return 1;
        }
    return 0;
}

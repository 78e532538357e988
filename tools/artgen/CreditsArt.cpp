// The two pictures at the head of the credits: the game's emblem and the
// ornament under it. The credits name them by these paths, so they live in
// gui/main_menu/ below the texture folder.
#include "Art.h"
#include "Shapes.h"

#include <cmath>
#include <sys/stat.h>

namespace artgen {

namespace {

bool SaveInMenuFolder(const Canvas& c, const std::string& folder, const char* name)
{
    const std::string gui = folder + "/gui";
    const std::string menu = gui + "/main_menu";
    mkdir(gui.c_str(), 0755);
    mkdir(menu.c_str(), 0755);
    return WritePng(menu + "/" + name, c.Width(), c.Height(), c.Resolve(false));
}

const Colour kGold = Hex("#d9b56a");
const Colour kDarkGold = Hex("#8a6a2e");

} // namespace

bool MakeCreditsLogo(const std::string& folder)
{
    // A medallion: the moor at night with the manor and a crescent moon,
    // ringed in gold. 256 x 256, centre (128, 128), radius 120.
    Canvas c(256, 256, 4);
    const float cx = 128, cy = 128;
    c.Paint({0, 0, 256, 256}, [=](float x, float y) { return Circle(x, y, cx, cy + 4, 122); },
            [](float, float) { return Hex("#06040a", 0.45f); }, 6);
    const std::vector<std::pair<float, Colour>> sky = {
        {20, Hex("#0c1130")}, {120, Hex("#2a2550")}, {175, Hex("#6a4868")}, {200, Hex("#b98474")}};
    c.Paint({0, 0, 256, 256}, [=](float x, float y) { return Circle(x, y, cx, cy, 112); },
            [&](float, float y) { return Gradient(sky, y); });
    // The crescent: a disc with a disc taken out of it.
    c.Paint({120, 40, 200, 110},
            [](float x, float y) { return Subtract(Circle(x, y, 160, 74, 26), Circle(x, y, 172, 66, 22)); },
            [](float, float) { return Hex("#f4ecd0"); });
    // The moor, then the manor with two lit windows, in silhouette.
    const auto moor = [](float x, float y) { return 196 + 8 * std::sin(x * 0.035f) - y; };
    const std::vector<Point> manor = {{70, 196}, {70, 150}, {92, 128}, {114, 150}, {114, 138},
                                      {124, 138}, {124, 152}, {150, 152}, {150, 196}};
    const auto land = [=](float x, float y) {
        return Intersect(Union(moor(x, y), Polygon(x, y, manor)), Circle(x, y, cx, cy, 112));
    };
    c.Paint({0, 100, 256, 256}, land, [](float, float y) { return Mix(Hex("#141020"), Hex("#07060c"), (y - 130) / 110); });
    for (const Point& window : {Point{86, 166}, Point{132, 170}})
        c.Paint({window.x - 6, window.y - 8, window.x + 6, window.y + 8},
                [=](float x, float y) { return RoundBox(x, y, window.x - 4, window.y - 6, window.x + 4, window.y + 6, 1); },
                [](float, float) { return Hex("#f2c46a"); });
    // The gold ring, lit from the upper left.
    const auto ring = [=](float x, float y) { return std::fabs(Circle(x, y, cx, cy, 115)) - 5; };
    c.Paint({0, 0, 256, 256}, ring, [&](float x, float y) {
        const float light = Bevel(ring, x, y, 4);
        return light >= 0 ? Mix(kGold, Hex("#fff2d8"), light * 0.5f) : Mix(kGold, kDarkGold, -light);
    });
    return SaveInMenuFolder(c, folder, "Logo.png");
}

bool MakeCreditsOrnament(const std::string& folder)
{
    // A thin gold rule that swells towards a diamond in the middle. 512 x 32.
    Canvas c(512, 32, 4);
    const auto rule = [](float x, float y) {
        const float t = std::fabs(x - 256) / 236;
        const float half = 0.6f + 1.6f * (1 - t) * (1 - t);
        return Intersect(std::fabs(y - 16) - half, std::fabs(x - 256) - 236);
    };
    const auto diamond = [](float x, float y) { return (std::fabs(x - 256) + std::fabs(y - 16)) * 0.7071f - 7; };
    const auto dots = [](float x, float y) { return Union(Circle(x, y, 228, 16, 2.5f), Circle(x, y, 284, 16, 2.5f)); };
    const auto shape = [=](float x, float y) { return Union(Union(rule(x, y), diamond(x, y)), dots(x, y)); };
    c.Paint({0, 0, 512, 32}, shape, [&](float x, float y) {
        const float light = Bevel(shape, x, y, 3);
        return light >= 0 ? Mix(kGold, Hex("#fff2d8"), light * 0.5f) : Mix(kGold, kDarkGold, -light);
    });
    return SaveInMenuFolder(c, folder, "lable2.png");
}

} // namespace artgen

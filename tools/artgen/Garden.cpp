// The garden behind the manor: the night background (sky, wall with the moor
// door's place, washing line, the plant's stems, the pond's stone rim), and
// the pieces the physics and the water move: a leaf, the cloth, the water.
#include "Art.h"
#include "Noise.h"
#include "Shapes.h"

#include <cmath>
#include <functional>

namespace artgen {

namespace {

using Distance = std::function<float(float, float)>;

Box Around(float cx, float cy, float radius) { return {cx - radius, cy - radius, cx + radius, cy + radius}; }

bool Save(const Canvas& c, const std::string& path) { return WritePng(path, c.Width(), c.Height(), c.Resolve(false)); }

void Glow(Canvas& c, float cx, float cy, float radius, Colour colour, float strength)
{
    c.Fill(Around(cx, cy, radius), [=](float x, float y) {
        const float d = Length(x - cx, y - cy) / radius;
        const float fall = d >= 1 ? 0.0f : (1 - d) * (1 - d);
        return WithAlpha(colour, strength * fall);
    }, Blend::Add);
}

// The plant's stems: from the root at (170, 650) arching up and out; the
// leaves hang from their tips (see GardenScreen.lua).
const Point kRoot{170, 650};
const Point kStemTips[] = {{96, 430}, {150, 392}, {214, 404}, {262, 452}, {120, 506}, {236, 520}};

} // namespace

bool MakeGardenBackground(const std::string& folder)
{
    const int W = 1024, H = 768;
    Canvas c(W, H, 3);

    const std::vector<std::pair<float, Colour>> sky = {
        {0, Hex("#0a0f2a")}, {180, Hex("#17204a")}, {300, Hex("#2b3563")}};
    c.Fill({0, 0, W, H}, [&](float, float y) { return Gradient(sky, y); });
    Random rng(41);
    for (int i = 0; i < 110; ++i) {
        const float x = rng.Uniform(0, W), y = rng.Uniform(0, 260);
        const float r = rng.Uniform(0.5f, 1.1f);
        const float brightness = rng.Uniform(0.3f, 0.9f);
        c.Paint(Around(x, y, 3), [=](float px, float py) { return Circle(px, py, x, y, r); },
                [=](float, float) { return Hex("#dfe4ff", brightness); }, 0.6f);
    }
    Glow(c, 640, 90, 160, Hex("#8088c0"), 0.35f);
    c.Paint(Around(640, 90, 30), [](float x, float y) { return Circle(x, y, 640, 90, 26); },
            [](float x, float y) { return Mix(Hex("#eee8d0"), Hex("#c8c0a8"), Fbm(x / 9, y / 9, 3, 5) * 0.6f); });

    // The garden wall, old stone, its top uneven; the moor door stands in
    // it at x 880 (its foot on the ground line at y 520).
    auto wallTop = [](float x) { return 262 + 6 * std::sin(x * 0.03f) + 8 * (Fbm(x / 40, 1.5f, 3, 61) - 0.5f); };
    c.Paint({0, 240, W, 530}, [=](float x, float y) { return Intersect(wallTop(x) - y, y - 524); },
            [=](float x, float y) {
                const float row = std::floor((y - 262) / 22);
                const float offset = std::fmod(row, 2.0f) * 27;
                const float bx = std::fmod(x + offset, 54.0f), by = std::fmod(y - 262 + 220, 22.0f);
                const float mortar = std::min(std::min(bx, 54 - bx), std::min(by, 22 - by));
                Colour stone = Scale(Hex("#4a4658"), 0.75f + 0.4f * Fbm(x / 14, y / 10, 4, 62));
                stone = Mix(stone, Hex("#2a3a30"), 0.4f * SmoothStep(0.55f, 0.75f, Fbm(x / 60, y / 30, 4, 63)));
                return Mix(Hex("#1c1a24"), stone, SmoothStep(0.6f, 2.0f, mortar));
            });
    c.Fill({0, 240, W, 530}, [=](float x, float y) {
        return WithAlpha(Hex("#05060c"), 0.35f * SmoothStep(wallTop(x), wallTop(x) + 40, y) * SmoothStep(380, 524, y));
    });

    // Lawn, darker towards the front.
    c.Fill({0, 500, W, H}, [&](float x, float y) {
        if (y < 520)
            return Colour{0, 0, 0, 0};
        Colour grass = Mix(Hex("#2a4430"), Hex("#14241a"), SmoothStep(520, 768, y));
        return Scale(grass, 0.8f + 0.35f * Fbm(x / 6, y / 30, 4, 71));
    });
    for (int i = 0; i < 900; ++i) {
        const float x = rng.Uniform(0, W), y = rng.Uniform(524, H);
        const float h = rng.Uniform(4, 10) * (0.6f + (y - 520) / 300);
        const float lean = rng.Uniform(-3, 3);
        c.Paint({x - 5, y - h - 2, x + 5, y + 2},
                [=](float px, float py) { return Capsule(px, py, {x, y}, {x + lean, y - h}, 0.9f, 0.2f); },
                [=](float, float) { return Hex(i % 3 ? "#3c5a3c" : "#23382a", 0.8f); });
    }

    // The washing line between two posts, the cloth's top row along it.
    for (float px : {490.0f, 740.0f}) {
        const Distance post = [=](float x, float y) { return RoundBox(x, y, px - 5, 318, px + 5, 560, 2); };
        c.Paint({px - 7, 316, px + 7, 562}, post, [=](float x, float y) {
            return Scale(Hex("#4b3626"), 0.8f + 0.3f * Fbm(x / 3, y / 40, 3, 81));
        });
        c.Paint({px - 12, 552, px + 12, 568}, [=](float x, float y) { return Ellipse(x, y, px, 560, 11, 4); },
                [](float, float) { return Hex("#07080a", 0.5f); }, 2);
    }
    c.Paint({490, 326, 740, 336}, [](float x, float y) {
        const float sag = 330 + 3 * std::sin((x - 490) / 250 * 3.14159f);
        return std::fabs(y - sag) - 0.9f;
    }, [](float, float) { return Hex("#c8c0b0"); });

    // The plant's stems.
    for (const Point& tip : kStemTips) {
        const Point mid{(kRoot.x + tip.x) / 2 + (tip.x - kRoot.x) * 0.15f, (kRoot.y + tip.y) / 2 - 20};
        c.Paint({std::min(tip.x, kRoot.x) - 20, tip.y - 20, std::max(tip.x, kRoot.x) + 20, kRoot.y + 4},
                [=](float x, float y) { return Union(Capsule(x, y, kRoot, mid, 5, 3.5f), Capsule(x, y, mid, tip, 3.5f, 2)); },
                [=](float x, float) { return Mix(Hex("#2e4a26"), Hex("#5d7a3a"), SmoothStep(-3, 3, x - mid.x) * 0.5f); });
    }
    c.Paint({130, 630, 210, 670}, [](float x, float y) { return Ellipse(x, y, 170, 652, 34, 10); },
            [](float, float) { return Hex("#0b120c", 0.7f); }, 3);

    // The pond: a stone rim around dark water (the water mesh lies in it,
    // centred at (580, 660), 320 x 96).
    c.Paint({390, 590, 770, 730}, [](float x, float y) { return Ellipse(x, y, 580, 660, 186, 66); },
            [](float x, float y) { return Scale(Hex("#5a5a66"), 0.7f + 0.45f * Fbm(x / 8, y / 5, 4, 91)); });
    c.Paint({400, 600, 760, 720}, [](float x, float y) { return Ellipse(x, y, 580, 660, 168, 54); },
            [](float x, float y) { return Mix(Hex("#0c1a2c"), Hex("#06101c"), SmoothStep(610, 710, y)); });

    return WriteJpeg(folder + "/garden_bg.jpg", W, H, 3, DropAlpha(c.Resolve(true)), 86);
}

bool MakeLeaf(const std::string& folder)
{
    // A long leaf hanging from its stalk at the top centre (20, 4).
    const int W = 40, H = 64;
    Canvas c(W, H, 4);
    const Distance blade = [](float x, float y) {
        const float t = Clamp01((y - 8) / 54);
        const float half = 15 * std::sin(3.14159f * std::pow(t, 0.8f)) + 0.5f;
        return Intersect(std::fabs(x - 20) - half, Intersect(8 - y, y - 62));
    };
    c.Paint({2, 2, 38, 63}, [](float x, float y) { return Capsule(x, y, {20, 3}, {20, 12}, 1.4f, 1.2f); },
            [](float, float) { return Hex("#4a6a2c"); });
    c.Paint({2, 6, 38, 63}, blade, [&](float x, float y) {
        Colour leaf = Mix(Hex("#5f9a3c"), Hex("#2f5a22"), SmoothStep(-4, 10, x - 20 + (y - 30) * 0.1f));
        const float vein = std::fabs(x - 20) < 0.8f ? 0.35f : 0.0f;
        const float side = std::fabs(std::fmod(y - std::fabs(x - 20) * 0.8f + 64, 9.0f) - 4.5f) < 0.5f ? 0.15f : 0.0f;
        return Mix(leaf, Hex("#b8d890"), vein + side);
    });
    return Save(c, folder + "/leaf.png");
}

bool MakeCloth(const std::string& folder)
{
    // A patched quilt on the line: squares of faded colours with stitched
    // seams, a hem along the top.
    const int W = 192, H = 128;
    Canvas c(W, H, 3);
    const char* patches[] = {"#a8443c", "#d8c8a0", "#3c6a8c", "#c89a3c", "#6a8a4c", "#8c5a7a"};
    c.Fill({0, 0, W, H}, [&](float x, float y) {
        const int px = int(x / 32), py = int(y / 32);
        Colour col = Hex(patches[(px * 7 + py * 5 + px * py) % 6]);
        col = Scale(col, 0.82f + 0.25f * Fbm(x / 3, y / 3, 3, 101));
        const float fx = std::fmod(x, 32.0f), fy = std::fmod(y, 32.0f);
        const float seam = std::min(std::min(fx, 32 - fx), std::min(fy, 32 - fy));
        const bool stitch = seam > 2 && seam < 3 && int(x + y) % 4 < 2;
        if (stitch)
            col = Mix(col, Hex("#f0e8d8"), 0.7f);
        return Mix(Scale(col, 0.6f), col, SmoothStep(0, 1.5f, seam));
    });
    c.Fill({0, 0, W, 5}, [](float x, float y) { return Scale(Hex("#e8dcc0"), 0.85f + 0.1f * std::sin(x)); });
    return Save(c, folder + "/cloth.png");
}

bool MakeWater(const std::string& folder)
{
    // Dark pond water under the moon: ripples and the moon's broken
    // reflection. The mesh moves it; the edges fade into the basin.
    const int W = 320, H = 96;
    Canvas c(W, H, 2);
    c.Fill({0, 0, W, H}, [](float x, float y) {
        const float edge = Ellipse(x, y, 160, 48, 160, 48);
        Colour water = Mix(Hex("#1c3450"), Hex("#0c1a2c"), y / H);
        const float ripple = 0.5f + 0.5f * std::sin(y * 0.7f + 3 * Fbm(x / 30, y / 8, 3, 111));
        water = Mix(water, Hex("#3c5a7c"), 0.35f * ripple * Fbm(x / 20, y / 6, 3, 112));
        const float moon = std::exp(-((x - 200) * (x - 200)) / 300.0f - ((y - 40) * (y - 40)) / 900.0f);
        water = Mix(water, Hex("#d8dcf0"), moon * SmoothStep(0.45f, 0.7f, ripple));
        return WithAlpha(water, SmoothStep(4, -10, edge));
    });
    return Save(c, folder + "/water.png");
}

} // namespace artgen

// The two full-screen backgrounds and the fog band.
#include "Art.h"
#include "Noise.h"
#include "Shapes.h"

#include <cmath>

namespace artgen {

namespace {

const float kPi = 3.14159265f;

// Square area centred on (cx, cy) with half-side `radius`, used as the region a shape or light is
// evaluated over: Around(100, 50, 10) is {90, 40, 110, 60}.
Box Around(float cx, float cy, float radius) { return {cx - radius, cy - radius, cx + radius, cy + radius}; }

// A soft additive light: brightest at the centre, gone by `radius`.
void Light(Canvas& c, float cx, float cy, float radius, Colour colour, float strength)
{
    c.Fill(Around(cx, cy, radius), [=](float x, float y) {
        const float d = Length(x - cx, y - cy) / radius;
        // d is the distance as a fraction of the radius; at d = 0.5 the fall is 0.25 × exp(-0.75)
        // ≈ 0.118, and at d = 1 or beyond it adds nothing.
        const float fall = d >= 1 ? 0.0f : (1 - d) * (1 - d) * std::exp(-3.0f * d * d);
        return WithAlpha(colour, strength * fall);
    }, Blend::Add);
}

void Vignette(Canvas& c, float strength)
{
    const float w = float(c.Width()), h = float(c.Height());
    c.Fill({0, 0, w, h}, [=](float x, float y) {
        // r scales each axis by half the canvas size, so it is 1 at the middle of each edge and
        // about 1.41 at the corners; darkening ramps from r = 0.55 to 1.35, so the corners get the
        // full strength.
        const float r = Length((x - w / 2) / (w / 2), (y - h / 2) / (h / 2));
        return Colour{0.02f, 0.01f, 0.04f, strength * SmoothStep(0.55f, 1.35f, r)};
    });
}

// A bare, wind-bent tree: every branch splits into two or three thinner ones.
void Branch(Canvas& c, Random& rng, Point a, float angle, float length, float width, int depth, Colour colour)
{
    // The angle is measured from straight up, clockwise: angle 0 puts b directly above a because y
    // grows downward, and a negative angle leans left.
    const Point b{a.x + std::sin(angle) * length, a.y - std::cos(angle) * length};
    // The joint between the two capsules is jittered sideways, so every segment bends slightly.
    const Point m{(a.x + b.x) / 2 + rng.Uniform(-0.07f, 0.07f) * length,
                  (a.y + b.y) / 2 + rng.Uniform(-0.05f, 0.05f) * length};
    // The width tapers along the segment: a width of 11 becomes 9.35 at the joint and 7.7 at the
    // tip.
    const float mid = width * 0.85f, end = width * 0.7f;
    // The box covers both ends plus 0.1 of the length (more than the largest joint jitter), the
    // width and two spare pixels, so the capsules are not cut off.
    const Box box{std::min(a.x, b.x) - length * 0.1f - width - 2, std::min(a.y, b.y) - length * 0.1f - width - 2,
                  std::max(a.x, b.x) + length * 0.1f + width + 2, std::max(a.y, b.y) + length * 0.1f + width + 2};
    c.Paint(box, [=](float x, float y) { return Union(Capsule(x, y, a, m, width, mid), Capsule(x, y, m, b, mid, end)); },
            [=](float, float) { return colour; });
    if (depth == 0)
        return;
    // In the one call here only the trunk, at depth 6, is above 5, so it always forks in two;
    // every deeper level picks two or three children at random.
    const int children = depth > 5 ? 2 : rng.Int(2, 3);
    for (int i = 0; i < children; ++i) {
        // Two children lean by -0.42 and 0.38 radians, three by -0.5, 0 and 0.5; the extra -0.06
        // tilts every level a little to the left, which gives the wind bend.
        const float spread = children == 2 ? (i == 0 ? -0.42f : 0.38f) : (i - 1) * 0.5f;
        // Each child starts at this tip, is 62 to 78% as long and starts at 0.8 of this tip's
        // width, so width shrinks by 0.7 × 0.8 = 0.56 per level.
        Branch(c, rng, b, angle + spread + rng.Uniform(-0.22f, 0.22f) - 0.06f, length * rng.Uniform(0.62f, 0.78f),
               end * 0.8f, depth - 1, colour);
    }
}

} // namespace

// Stops must be non-empty and ascending. Below the first or past the last stop the end colour is
// kept; between two stops their colours are blended by a smoothstep of the fraction. With the
// title sky, t = 275 lies half way between 210 and 340 and gives an even mix.
Colour Gradient(const std::vector<std::pair<float, Colour>>& stops, float t)
{
    if (t <= stops.front().first)
        return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            return Mix(stops[i - 1].second, stops[i].second, SmoothStep(0, 1, (t - stops[i - 1].first) / span));
        }
    return stops.back().second;
}

bool MakeTitleBackground(const std::string& folder)
{
    const int W = 1024, H = 768;
    Canvas c(W, H, 3);

    // Dusk: deep blue overhead, purple, then the last warmth where the sun
    // set behind the hills on the left.
    const std::vector<std::pair<float, Colour>> sky = {{0, Hex("#0c1130")},   {210, Hex("#1e1c46")},
                                                       {340, Hex("#3a2d5c")}, {430, Hex("#674667")},
                                                       {490, Hex("#9d6a77")}, {545, Hex("#c59277")}};
    // The sky runs by y; a horizontal Gaussian around x = 230 (sigma 320) that only grows between
    // y 260 and 540 mixes up to 40% of a warm tone over it, so the warmth sits low on the left.
    c.Fill({0, 0, W, H}, [&](float x, float y) {
        const float warm = std::exp(-(x - 230) * (x - 230) / (2 * 320.0f * 320.0f)) * SmoothStep(260, 540, y);
        return Mix(Gradient(sky, y), Hex("#d8a07c"), 0.4f * warm);
    });

    const float moonX = 792, moonY = 150, moonR = 36;
    Random rng(7);
    // Stars: y = 380 × u^1.5 crowds them toward the top, and brightness falls linearly to 1 −
    // 380/420 ≈ 0.1 of its random value at y = 380.
    for (int i = 0; i < 150; ++i) {
        const float x = rng.Uniform(0, W), y = 380 * std::pow(rng.Uniform(0, 1), 1.5f);
        const float brightness = rng.Uniform(0.25f, 0.95f) * (1 - y / 420);
        const float r = rng.Uniform(0.45f, 1.05f);
        // All three random draws for this star are already made, so skipping it near the moon
        // leaves every later star where it was.
        if (Length(x - moonX, y - moonY) < 110)
            continue;
        c.Paint(Around(x, y, 3), [=](float px, float py) { return Circle(px, py, x, y, r); },
                [=](float, float) { return Hex("#dfe4ff", brightness); }, 0.6f);
        // Star indexes 0, 13, 26 and so on get a small halo, unless that star was skipped.
        if (i % 13 == 0)
            Light(c, x, y, 7, Hex("#b8c0ff"), 0.35f * brightness);
    }

    // The moon: a pale halo, then the disc with darker seas.
    c.Fill(Around(moonX, moonY, 300), [=](float x, float y) {
        // The halo distance is measured from the disc edge, so inside the disc both terms are full
        // (0.44 added); 75 pixels out the wide term is 0.16/e ≈ 0.059 and the narrow one is about
        // 0.001.
        const float d = std::max(0.0f, Length(x - moonX, y - moonY) - moonR);
        return WithAlpha(Hex("#a9abd6"), 0.16f * std::exp(-d / 75) + 0.28f * std::exp(-d / 14));
    }, Blend::Add);
    c.Paint(Around(moonX, moonY, moonR + 2), [=](float x, float y) { return Circle(x, y, moonX, moonY, moonR); },
            [=](float x, float y) {
                // t is 0 at the centre and 1 at the rim; the cube keeps the disc pale until close
                // to the edge.
                const float t = Length(x - moonX, y - moonY) / moonR;
                Colour col = Mix(Hex("#ece6cd"), Hex("#c6bfa4"), 0.6f * t * t * t);
                const float seas = Fbm((x - moonX) / 13, (y - moonY) / 13, 4, 11);
                return Mix(col, Hex("#b4ad96"), 0.45f * SmoothStep(0.5f, 0.66f, seas));
            });

    // Thin cloud streaks, lit where they pass the moon, rose-tinted low down.
    c.Fill({0, 30, W, 440}, [=](float x, float y) {
        // Noise stretched 270 wide by 48 high makes long horizontal streaks; the envelope fades
        // them in from y 30 to 120 and out from 330 to 440, the edges of the fill box.
        const float n = Fbm(x / 270, y / 48, 5, 23);
        const float band = SmoothStep(0.47f, 0.72f, n);
        const float envelope = SmoothStep(30, 120, y) * (1 - SmoothStep(330, 440, y));
        Colour col = Mix(Hex("#2a2340"), Hex("#7a5068"), 0.55f * SmoothStep(240, 420, y));
        col = Mix(col, Hex("#9a90b4"), 0.8f * std::exp(-Length(x - moonX, y - moonY) / 120));
        return WithAlpha(col, 0.62f * band * envelope);
    });

    // Moor hills, far to near, with fog settling between them.
    auto ridge1 = [](float x) {
        // Each ridge gives the top edge y of a hill at x: a base height plus two sines and a noise
        // term shifted by −0.5; a larger base y means a nearer hill lower on screen.
        return 462 + 14 * std::sin(x * 0.0061f + 0.7f) + 9 * std::sin(x * 0.017f + 2.1f) + 18 * (Fbm(x / 90, 0.5f, 4, 31) - 0.5f);
    };
    auto ridge2 = [](float x) {
        return 506 + 16 * std::sin(x * 0.0048f + 2.6f) + 8 * std::sin(x * 0.021f) + 20 * (Fbm(x / 70, 3.5f, 4, 32) - 0.5f);
    };
    auto ridge3 = [](float x) {
        // A Gaussian bump raises ridge3 by up to 54 pixels around x = 300, the hill under the
        // manor.
        return 552 - 54 * std::exp(-(x - 300) * (x - 300) / (170.0f * 170.0f)) + 7 * std::sin(x * 0.011f) +
               14 * (Fbm(x / 60, 7.5f, 4, 33) - 0.5f);
    };
    auto ridge4 = [](float x) {
        // ridge4 rises by 46 pixels from x 620 to the right edge, where the tree stands.
        return 662 - 46 * SmoothStep(620, 1024, x) + 9 * std::sin(x * 0.009f + 1) + 14 * (Fbm(x / 50, 9.5f, 4, 34) - 0.5f);
    };
    auto hill = [&](auto ridge, Colour top, Colour low, Colour rim, uint32_t seed) {
        // ridge(x) − y is negative below the ridge, the same sign the shape functions use inside
        // (as the window test `opening(x, y) < 0` relies on), so everything under the ridge down
        // to the bottom is hill.
        c.Paint({0, 380, W, H}, [=](float x, float y) { return ridge(x) - y; },
                [=](float x, float y) {
                    const float depth = y - ridge(x);
                    Colour col = Mix(top, low, SmoothStep(0, 90, depth));
                    col = Scale(col, 0.92f + 0.16f * Fbm(x / 7, y / 3, 3, seed));
                    // The top 2.5 pixels below the ridge are mixed toward the rim colour, giving
                    // each hill a lit edge against the one behind.
                    return Mix(col, rim, 0.5f * (1 - SmoothStep(0, 2.5f, depth)));
                });
    };
    auto fog = [&](float centre, float spread, float strength, Colour colour, uint32_t seed) {
        // A Gaussian band in y with `spread` as its scale; at ±3 spreads exp(−9) ≈ 0.0001 leaves
        // nothing visible, so the fill box can stop there. The noise makes the density patchy.
        c.Fill({0, centre - 3 * spread, W, centre + 3 * spread}, [=](float x, float y) {
            const float v = (y - centre) / spread;
            const float n = Fbm(x / 180, y / 28, 5, seed);
            return WithAlpha(colour, strength * std::exp(-v * v) * (0.35f + 0.9f * n));
        });
    };

    // Layers are painted far to near, each over the last, so this order sets the depth: hills and
    // fog, the manor, shrubs, then ridge3 covering the manor's base.
    hill(ridge1, Hex("#4a4468"), Hex("#5b5278"), Hex("#7a6a8c"), 41);
    fog(505, 24, 0.55f, Hex("#8c809e"), 42);
    hill(ridge2, Hex("#332c4f"), Hex("#433b5e"), Hex("#5c4e70"), 43);
    fog(548, 22, 0.45f, Hex("#7f7596"), 44);

    // The manor on its hill: hall, west wing, tower, chimneys.
    const Colour stone = Hex("#15111e");
    const std::vector<Point> hallRoof = {{244, 433}, {315, 396}, {386, 433}};
    const std::vector<Point> wingRoof = {{199, 453}, {230, 428}, {261, 453}};
    const std::vector<Point> towerRoof = {{375, 398}, {397.5f, 344}, {420, 398}};
    auto manor = [=](float x, float y) {
        // Hall, wing and tower all reach down to y 545, below ridge3 there, so the later hill
        // hides their feet.
        float d = RoundBox(x, y, 250, 430, 380, 545);
        d = Union(d, RoundBox(x, y, 205, 450, 256, 545));
        d = Union(d, RoundBox(x, y, 380, 396, 415, 545));
        d = Union(d, Polygon(x, y, hallRoof));
        d = Union(d, Polygon(x, y, wingRoof));
        d = Union(d, Polygon(x, y, towerRoof));
        d = Union(d, RoundBox(x, y, 268, 399, 279, 425));
        d = Union(d, RoundBox(x, y, 344, 397, 355, 422));
        d = Union(d, RoundBox(x, y, 396.5f, 336, 398.5f, 346)); // finial
        return d;
    };
    c.Paint({195, 330, 425, 546}, manor, [=](float x, float y) {
        // A touch of moonlight on the faces turned to the moon (right).
        return Mix(stone, Hex("#2a2438"), 0.5f * SmoothStep(380, 420, x) + 0.25f * SmoothStep(330, 380, x) * SmoothStep(440, 396, y));
    });
    struct Window {
        float x, y;
        bool lit;
    };
    // Positions are window centres; the lit ones also get a glazing bar and a warm glow.
    const Window windows[] = {{262, 446, false}, {287, 446, true},  {312, 446, false}, {337, 446, false},
                              {362, 446, false}, {262, 471, false}, {287, 471, false}, {312, 471, false},
                              {337, 471, false}, {362, 471, true},  {397, 410, true},  {397, 448, false},
                              {218, 470, true},  {240, 470, false}};
    for (const Window& w : windows) {
        // Each window is 7 by 11 pixels with its top-left corner at the centre minus (3.5, 5.5).
        const float x0 = w.x - 3.5f, y0 = w.y - 5.5f;
        c.Paint({x0 - 1, y0 - 1, x0 + 8, y0 + 12}, [=](float x, float y) { return RoundBox(x, y, x0, y0, x0 + 7, y0 + 11, 0.5f); },
                [=](float, float y) {
                    return w.lit ? Mix(Hex("#ffd488"), Hex("#e99a48"), SmoothStep(y0, y0 + 11, y)) : Hex("#272133");
                });
        if (w.lit) {
            c.Paint({x0 - 1, y0 + 5, x0 + 8, y0 + 6.5f}, [=](float x, float y) { return RoundBox(x, y, x0, y0 + 5, x0 + 7, y0 + 6.2f); },
                    [=](float, float) { return Hex("#3a2418", 0.8f); }); // glazing bar
            Light(c, w.x, w.y, 26, Hex("#f0a050"), 0.55f);
        }
    }

    // Shrubs at the manor's feet, then the near hill that hides its base.
    for (float sx : {168.0f, 186.0f, 428.0f, 446.0f, 462.0f}) {
        // Shrubs sit 3 pixels above ridge3 so the hill painted next hides what lies below the
        // ridge; the radius is 7 plus sx mod 7, so 168 gives 7 and 186 gives 11.
        const float sy = ridge3(sx) - 3, sr = 7 + std::fmod(sx, 7.0f);
        c.Paint(Around(sx, sy, sr + 2), [=](float x, float y) { return Circle(x, y, sx, sy, sr); },
                [=](float, float) { return Hex("#1f1a30"); });
    }
    hill(ridge3, Hex("#221c35"), Hex("#2b2442"), Hex("#3c3250"), 45);
    fog(596, 24, 0.4f, Hex("#766c8e"), 46);

    // Each feature has its own seeded generator, so changing the stars, the tree or the tufts
    // leaves the other features' draws, and the output on every run, unchanged.
    Random treeRng(19);
    // The trunk starts at (902, 720), leans 0.12 radians left, is 105 long and 11 wide with six
    // levels below it; ridge4 is painted afterwards and covers its foot.
    Branch(c, treeRng, {902, 720}, -0.12f, 105, 11, 6, Hex("#0f0c16"));

    hill(ridge4, Hex("#15121e"), Hex("#100e18"), Hex("#2a2236"), 47);
    // Heather tufts along the near ridge.
    Random grassRng(23);
    for (int i = 0; i < 220; ++i) {
        const float x = grassRng.Uniform(0, W);
        // Tufts start 3 pixels below ridge4 in the hill's own top colour, so they grow out of it;
        // the lean of −4 to 2 mostly follows the tree's leftward wind.
        const float base = ridge4(x) + 3, height = grassRng.Uniform(5, 15), lean = grassRng.Uniform(-4, 2);
        const Point a{x, base}, b{x + lean, base - height};
        c.Paint({std::min(a.x, b.x) - 3, b.y - 3, std::max(a.x, b.x) + 3, a.y + 2},
                [=](float px, float py) { return Capsule(px, py, a, b, 1.1f, 0.3f); },
                [=](float, float) { return Hex("#15121e"); });
    }

    // Ground mist drifting over the near moor.
    fog(650, 40, 0.32f, Hex("#9a90b0"), 48);
    fog(740, 36, 0.22f, Hex("#8a80a2"), 49);
    Vignette(c, 0.6f);

    // The canvas is written as a three-channel JPEG at quality 86; the result is whether that
    // write succeeded.
    return WriteJpeg(folder + "/title_bg.jpg", W, H, 3, DropAlpha(c.Resolve(true)), 86);
}

bool MakeStudyBackground(const std::string& folder)
{
    const int W = 1024, H = 768;
    // The wall fill runs 2 pixels past this line so no gap shows where the floor starts.
    const float floorLine = 560;
    Canvas c(W, H, 3);

    // Wall: dusky blue striped paper, darker towards the ceiling and aged.
    c.Fill({0, 0, W, floorLine + 2}, [=](float x, float y) {
        // The stripe repeats every 36 pixels; the lattice, an absolute product of sines, also
        // repeats every 36 across and 44 down, and only its peaks above 0.85 brighten the paper.
        const float stripe = 0.5f + 0.5f * std::sin(x * 2 * kPi / 36);
        const float lattice = std::fabs(std::sin(x * kPi / 36 + 0.8f) * std::sin(y * kPi / 44));
        Colour col = Scale(Hex("#2a2e45"), 0.93f + 0.09f * SmoothStep(0.3f, 0.7f, stripe) + 0.04f * SmoothStep(0.85f, 1, lattice));
        col = Scale(col, 0.9f + 0.2f * Fbm(x / 90, y / 90, 4, 71));
        // The wall is darkened to 62% at the top and reaches full brightness by y 330.
        return Scale(col, 0.62f + 0.38f * SmoothStep(40, 330, y));
    });

    // Ceiling beams above a cornice.
    c.Fill({0, 0, W, 44}, [](float x, float y) { return Scale(Hex("#1a1822"), 0.85f + 0.3f * Fbm(x / 60, y / 20, 3, 72)); });
    for (int k = 0; k < 8; ++k) {
        // Beams stand every 135 pixels from x 40; topX spreads their top ends 18% away from x 512,
        // so they fan out toward the ceiling. The first beam's top lands at 512 − 472 × 1.18 ≈
        // −45, off the left edge.
        const float bx = 40 + k * 135.0f;
        auto topX = [=](float x) { return 512 + (x - 512) * 1.18f; };
        const std::vector<Point> beam = {{topX(bx - 13), 0}, {topX(bx + 13), 0}, {bx + 13, 44}, {bx - 13, 44}};
        c.Paint({topX(bx) - 40, 0, topX(bx) + 40, 45}, [=](float x, float y) { return Polygon(x, y, beam); },
                [=](float x, float) { return Mix(Hex("#2a1e1a"), Hex("#1a1210"), SmoothStep(bx - 13, bx + 13, x)); });
    }
    c.Fill({0, 40, W, 58}, [](float, float y) {
        return Mix(Hex("#3a2a23"), Hex("#241915"), SmoothStep(40, 58, y));
    });
    c.Fill({0, 58, W, 66}, [](float, float y) { return Hex("#000000", 0.45f * (1 - SmoothStep(58, 66, y))); });

    // Wainscot: chair rail, panels, skirting.
    c.Fill({0, 410, W, floorLine}, [](float x, float y) {
        return Scale(Hex("#3a2722"), 0.85f + 0.25f * Fbm(x / 50, y / 4, 4, 73));
    });
    for (int k = 0; k < 8; ++k) {
        // Eight panels 96 wide every 128 pixels from x 16 leave 32-pixel stiles; the last ends at
        // 16 + 7 × 128 + 96 = 1008.
        const float x0 = k * 128.0f + 16, x1 = x0 + 96, y0 = 428, y1 = 538;
        c.Paint({x0, y0, x1, y1}, [=](float x, float y) { return RoundBox(x, y, x0, y0, x1, y1); },
                [](float x, float y) { return Scale(Hex("#31201c"), 0.85f + 0.25f * Fbm(x / 40, y / 5, 4, 74)); });
        // Dark strips along the top and left inner edges and light ones along the bottom and right
        // make each panel look recessed.
        c.Paint({x0, y0, x1, y0 + 4}, [=](float x, float y) { return RoundBox(x, y, x0, y0, x1, y0 + 3); },
                [](float, float) { return Hex("#0c0707", 0.55f); });
        c.Paint({x0, y0, x0 + 4, y1}, [=](float x, float y) { return RoundBox(x, y, x0, y0, x0 + 3, y1); },
                [](float, float) { return Hex("#0c0707", 0.45f); });
        c.Paint({x0, y1 - 3, x1, y1}, [=](float x, float y) { return RoundBox(x, y, x0, y1 - 2, x1, y1); },
                [](float, float) { return Hex("#7a5a48", 0.35f); });
        c.Paint({x1 - 3, y0, x1, y1}, [=](float x, float y) { return RoundBox(x, y, x1 - 2, y0, x1, y1); },
                [](float, float) { return Hex("#7a5a48", 0.3f); });
    }
    // The chair rail, with a shadow fading over the 6 pixels below it.
    c.Fill({0, 402, W, 414}, [](float, float y) {
        return Mix(Hex("#5a4034"), Hex("#3a271f"), SmoothStep(402, 414, y));
    });
    c.Fill({0, 414, W, 420}, [](float, float y) { return Hex("#080505", 0.5f * (1 - SmoothStep(414, 420, y))); });
    // The skirting overlaps the floor line by 2 pixels, like the wall fill.
    c.Fill({0, 544, W, floorLine + 2}, [](float, float y) {
        return Mix(Hex("#3a2820"), Hex("#22160f"), SmoothStep(544, 562, y));
    });

    // Floor boards in perspective towards a vanishing point behind the wall.
    const float vanishX = 512, vanishY = 240, plank = 72;
    c.Fill({0, floorLine, W, H}, [=](float x, float y) {
        const float dy = y - vanishY;
        // Each floor point is projected along its line through the vanishing point to the bottom
        // edge, where boards are 72 wide. For y = 664 (dy = 424) and x = 612, u = 512 + 100 × 528
        // / 424 ≈ 636.5, which is board 8.
        const float u = vanishX + (x - vanishX) * (H - vanishY) / dy; // where this board meets the bottom edge
        const float across = u / plank;
        const int board = int(std::floor(across));
        // The distance to the nearest board edge is turned from bottom-edge units back into pixels
        // at this row (scale dy / 528), so seams stay about one pixel wide at any distance.
        const float seamPixels = std::min(across - board, board + 1 - across) * plank * dy / (H - vanishY);
        // along grows as 1 / dy, 3.2 units at the bottom edge and more toward the wall; a
        // per-board hashed offset staggers the end joints of neighbouring boards.
        const float along = (H - vanishY) / dy * 3.2f + Hash01(board, 0, 75) * 2;
        const int segment = int(std::floor(along));
        // along changes by 528 × 3.2 / dy² per pixel row, so dividing the fractional part by that
        // slope gives the joint's distance in pixels.
        const float jointPixels = (along - segment) * dy * dy / ((H - vanishY) * 3.2f);
        Colour col = Mix(Hex("#3a2820"), Hex("#4f3528"), Hash01(board, segment, 76));
        col = Scale(col, 0.85f + 0.3f * Fbm(across * 9, along * 14, 3, 77));
        // Where either distance falls under about a pixel the colour goes to the dark seam tone;
        // the product darkens at seams and joints alike.
        col = Mix(Hex("#120b08"), col, SmoothStep(0.2f, 1.2f, seamPixels) * SmoothStep(0.2f, 1.2f, jointPixels));
        return Scale(col, (0.55f + 0.45f * SmoothStep(floorLine, H, y)) * (0.7f + 0.3f * SmoothStep(floorLine, floorLine + 24, y)));
    });

    // A worn rug in front of the desk.
    const float rugX = 520, rugY = 690, rugRx = 330, rugRy = 56;
    c.Paint({rugX - rugRx - 2, rugY - rugRy - 2, rugX + rugRx + 2, rugY + rugRy + 2},
            [=](float x, float y) { return Ellipse(x, y, rugX, rugY, rugRx, rugRy); },
            [=](float x, float y) {
                // k is 1 on the rug's rim; thin rings near k 0.85 to 0.94 and 0.51 to 0.57 form
                // the borders, and below 0.2 the centre is darker.
                const float k = Length((x - rugX) / rugRx, (y - rugY) / rugRy);
                Colour col = Hex("#55222d");
                col = Mix(col, Hex("#6e5034"), SmoothStep(0.84f, 0.86f, k) * (1 - SmoothStep(0.93f, 0.95f, k)));
                col = Mix(col, Hex("#6c3236"), SmoothStep(0.5f, 0.52f, k) * (1 - SmoothStep(0.56f, 0.58f, k)));
                col = Mix(col, Hex("#2f1a2a"), 1 - SmoothStep(0.2f, 0.24f, k));
                const float wear = Fbm(x / 30, y / 10, 4, 78);
                return Scale(col, 0.8f + 0.35f * wear);
            });

    // The window: arched opening, night outside, frame, mullions, sill.
    const float winX0 = 80, winX1 = 300, archY = 250, winY1 = 430, archR = 110;
    auto opening = [=](float x, float y) {
        // The rectangle from the arch line down to the sill joins a circle of radius 110 around
        // (190, 250), spanning x 80 to 300 like the rectangle; intersecting with y − archY − 1,
        // negative only above y 251, keeps just its upper half as the arch.
        return Union(RoundBox(x, y, winX0, archY, winX1, winY1), Intersect(Circle(x, y, 190, archY, archR), y - archY - 1));
    };
    // opening − 12 grows the shape by 12 pixels for the wooden frame; the glass painted next
    // covers all but that border.
    c.Paint({winX0 - 16, archY - archR - 16, winX1 + 16, winY1 + 8}, [=](float x, float y) { return opening(x, y) - 12; },
            [](float x, float y) { return Scale(Hex("#3b2a24"), 0.85f + 0.25f * Fbm(x / 30, y / 8, 3, 79)); });
    const float winMoonX = 246, winMoonY = 208;
    c.Paint({winX0, archY - archR, winX1, winY1}, opening, [=](float x, float y) {
        Colour col = Mix(Hex("#121838"), Hex("#33305a"), SmoothStep(140, 420, y));
        const float glow = std::exp(-Length(x - winMoonX, y - winMoonY) / 40);
        col = Mix(col, Hex("#8a8cc0"), 0.5f * glow);
        // The star test hashes the pixel position, so the same pixels are stars on every run.
        if (Hash01(int(x), int(y), 80) > 0.9985f && y < 360)
            col = Mix(col, Hex("#dfe4ff"), 0.7f);
        return col;
    });
    c.Paint(Around(winMoonX, winMoonY, 18), [=](float x, float y) { return Intersect(Circle(x, y, winMoonX, winMoonY, 15), opening(x, y)); },
            [](float, float) { return Hex("#ece6cd"); });
    c.Paint({winX0, 370, winX1, winY1}, [=](float x, float y) {
        return Intersect(opening(x, y), 392 + 9 * std::sin(x * 0.045f) + 6 * std::sin(x * 0.11f + 1) - y);
    }, [](float, float) { return Hex("#0f1120"); });
    c.Fill({winX0, archY - archR, winX1, winY1}, [=](float x, float y) {
        // streak is the horizontal distance from a diagonal line; within 10 pixels it adds the
        // full 6% sheen, fading out by 30, and only inside the opening.
        const float streak = std::fabs((x - winX0) - (winY1 - y) * 0.6f - 60);
        return Hex("#c8d0ff", opening(x, y) < 0 ? 0.06f * (1 - SmoothStep(10, 30, streak)) : 0.0f);
    });
    auto bars = [=](float x, float y) {
        const float d = Union(RoundBox(x, y, 186, archY - archR, 194, winY1), RoundBox(x, y, winX0, archY - 4, winX1, archY + 4));
        // The mullion at x 186 to 194 and the transom at archY ± 4 are clipped to one pixel inside
        // the opening.
        return Intersect(d, opening(x, y) - 1);
    };
    c.Paint({winX0, archY - archR, winX1, winY1}, bars, [](float x, float) {
        return Mix(Hex("#3b2a24"), Hex("#22170f"), SmoothStep(186, 194, x));
    });
    c.Paint({60, 426, 320, 444}, [](float x, float y) { return RoundBox(x, y, 62, 428, 318, 442, 2); },
            [](float, float y) { return Mix(Hex("#8088b0"), Hex("#3f2b23"), SmoothStep(428, 431, y)); });
    c.Fill({60, 442, 320, 452}, [](float, float y) { return Hex("#050308", 0.5f * (1 - SmoothStep(442, 452, y))); });

    // Curtains on a brass rod; folds follow the gathering at the tie-backs.
    c.Paint({30, 112, 352, 130}, [](float x, float y) {
        return Union(RoundBox(x, y, 34, 117, 346, 124, 3), Union(Circle(x, y, 34, 120.5f, 7), Circle(x, y, 346, 120.5f, 7)));
    }, [](float, float y) { return Mix(Hex("#b09058"), Hex("#5a4426"), SmoothStep(114, 127, y)); });
    // Each curtain is a hexagon from the rod (y 124) through the tie-back (y 400) to the floor (y
    // 556); edges interpolates the outer and inner x on whichever half y falls in, so the 3.5
    // folds follow the gathered shape at every height.
    auto curtain = [&](float outer, float inner, float tieOuter, float tieInner, float bottomOuter, float bottomInner, bool left) {
        auto edges = [=](float y, float& a, float& b) {
            if (y < 400) {
                const float t = (y - 124) / (400 - 124);
                a = outer + (tieOuter - outer) * t;
                b = inner + (tieInner - inner) * t;
            } else {
                const float t = (y - 400) / (556 - 400);
                a = tieOuter + (bottomOuter - tieOuter) * t;
                b = tieInner + (bottomInner - tieInner) * t;
            }
        };
        const std::vector<Point> shape = {{outer, 124}, {inner, 124}, {tieInner, 400}, {bottomInner, 556},
                                          {bottomOuter, 556}, {tieOuter, 400}};
        c.Paint({std::min({outer, bottomOuter, inner, bottomInner}) - 2, 122,
                 std::max({outer, bottomOuter, inner, bottomInner}) + 2, 558},
                [=](float x, float y) { return Polygon(x, y, shape); },
                [=](float x, float y) {
                    float a, b;
                    edges(y, a, b);
                    // At the left tie-back a = 42 and b = 92, so x = 67 gives t = 0.5; for the
                    // right curtain b < a and t still runs from outer to inner.
                    const float t = (x - a) / (b - a); // 0 at the outer edge, 1 at the window
                    const float fold = 0.5f + 0.5f * std::cos(t * 2 * kPi * 3.5f + (left ? 0.6f : 2.0f));
                    Colour col = Mix(Hex("#1c0e1a"), Hex("#4c2339"), 0.3f + 0.7f * fold);
                    col = Mix(col, Hex("#6a6890"), 0.3f * SmoothStep(0.82f, 1.0f, t));
                    // The reversed edges make the curtain brighter toward the rod.
                    return Scale(col, 0.75f + 0.25f * SmoothStep(556, 130, y));
                });
        // The tie-back band spans the curtain's width there plus 2 pixels on each side.
        const float tx0 = std::min(tieOuter, tieInner) - 2, tx1 = std::max(tieOuter, tieInner) + 2;
        c.Paint({tx0, 394, tx1, 408}, [=](float x, float y) { return RoundBox(x, y, tx0, 396, tx1, 404, 3); },
                [](float, float y) { return Mix(Hex("#a08050"), Hex("#5a4426"), SmoothStep(396, 404, y)); });
    };
    curtain(36, 108, 42, 92, 30, 106, true);
    // The right curtain mirrors the left around the window, with a different fold phase so the two
    // do not look copied.
    curtain(344, 272, 338, 288, 350, 274, false);

    // Moonlight through the window: a faint shaft and a patch on the floor
    // crossed by the shadow of the mullions.
    const std::vector<Point> shaft = {{86, 300}, {300, 170}, {496, 748}, {300, 748}, {150, 588}};
    c.Paint({80, 160, 500, 750}, [=](float x, float y) { return Polygon(x, y, shaft); },
            [](float, float y) { return Hex("#7f8cc8", 0.05f * SmoothStep(200, 700, y)); }, 30, Blend::Add);
    const Point patchO{150, 588}, patchA{180, 0}, patchB{150, 160};
    c.Fill({140, 580, 500, 760}, [=](float x, float y) {
        // (s, t): across the patch and away from the wall.
        const float det = patchA.x * patchB.y - patchA.y * patchB.x;
        const float px = x - patchO.x, py = y - patchO.y;
        // Each pixel is written as patchO + s·patchA + t·patchB and solved by Cramer's rule; det =
        // 180 × 160 − 0 × 150 = 28800. The patch is the parallelogram with s and t between 0 and
        // 1, its edges softened over 5 to 6%.
        const float s = (px * patchB.y - py * patchB.x) / det, t = (patchA.x * py - patchA.y * px) / det;
        float inside = SmoothStep(0, 0.06f, s) * SmoothStep(1, 0.94f, s) * SmoothStep(0, 0.05f, t) * SmoothStep(1, 0.95f, t);
        // Beyond t 0.65 an ellipse in (s, t) rounds the far end, matching the arched top of the
        // window.
        if (t > 0.65f) { // the arch
            const float k = Length((s - 0.5f) / 0.5f, (t - 0.65f) / 0.35f);
            inside *= SmoothStep(1.0f, 0.92f, k);
        }
        // The mullion and transom shadows are thin lines at s = 0.5 and t = 0.62, fading in from
        // 0.012 to 0.03 away.
        const float mullion = SmoothStep(0.012f, 0.03f, std::fabs(s - 0.5f)) * SmoothStep(0.012f, 0.03f, std::fabs(t - 0.62f));
        return Hex("#6d7ab8", 0.15f * inside * mullion);
    }, Blend::Add);

    // A painting above the desk: a small moor at night in a gilt frame.
    c.Paint({396, 266, 524, 394}, [](float x, float y) { return RoundBox(x, y, 398, 268, 522, 392, 2); },
            [](float x, float y) {
                // bevel is the distance to the nearest outer edge, so the frame shades inward over
                // its first 12 pixels.
                const float bevel = std::min({x - 398, 522 - x, y - 268, 392 - y});
                return Scale(Mix(Hex("#8a6a3a"), Hex("#4a361c"), SmoothStep(0, 12, bevel) * 0.6f),
                             0.85f + 0.3f * Fbm(x / 6, y / 6, 2, 81));
            });
    c.Paint({410, 280, 510, 380}, [](float x, float y) { return RoundBox(x, y, 412, 282, 508, 378); },
            [](float x, float y) {
                Colour col = Mix(Hex("#1c2240"), Hex("#4a3a5a"), SmoothStep(282, 350, y));
                if (y > 340 + 8 * std::sin(x * 0.08f) + 4 * std::sin(x * 0.21f))
                    col = Hex("#171424");
                col = Mix(col, Hex("#c8c0a0"), 1 - SmoothStep(5, 6.5f, Length(x - 480, y - 306)));
                return Scale(col, 0.85f + 0.25f * Fbm(x / 3, y / 3, 2, 82));
            });
    c.Fill({398, 392, 522, 400}, [](float, float y) { return Hex("#050306", 0.4f * (1 - SmoothStep(392, 400, y))); });

    // The desk, standing a little in front of the wall.
    const Colour wood = Hex("#4a2a22"), woodDark = Hex("#2a1712");
    // Noise stretched 60 across and 3 down gives horizontal grain; the desk top passes y × 4 to
    // tighten it further.
    auto grain = [](float x, float y, uint32_t seed) { return 0.82f + 0.3f * Fbm(x / 60, y / 3, 4, seed); };
    c.Paint({330, 600, 640, 630}, [](float x, float y) { return Ellipse(x, y, 480, 612, 150, 12); },
            [](float, float) { return Hex("#050306", 0.6f); }, 8);
    // The front edge (354 to 606) is wider than the back (368 to 592), so the top reads in
    // perspective.
    const std::vector<Point> deskTop = {{368, 480}, {592, 480}, {606, 494}, {354, 494}};
    c.Paint({350, 478, 610, 496}, [=](float x, float y) { return Polygon(x, y, deskTop); },
            [=](float x, float y) { return Scale(Hex("#5a3428"), grain(x, y * 4, 83)); });
    c.Paint({350, 492, 610, 508}, [](float x, float y) { return RoundBox(x, y, 354, 494, 606, 506, 1); },
            [=](float x, float y) { return Scale(Mix(wood, woodDark, SmoothStep(494, 506, y) * 0.5f), grain(x, y, 84)); });
    c.Paint({450, 504, 510, 604}, [](float x, float y) { return RoundBox(x, y, 452, 506, 508, 604); },
            [](float, float y) { return Mix(Hex("#0e0807"), Hex("#1c110d"), SmoothStep(506, 604, y)); });
    // Two pedestals 86 wide at x 366 and 508; three drawers 26 tall every 31 pixels from y 512 end
    // at 600, inside the pedestal's 606.
    for (float px : {366.0f, 508.0f}) {
        c.Paint({px - 2, 504, px + 88, 608}, [=](float x, float y) { return RoundBox(x, y, px, 506, px + 86, 606); },
                [=](float x, float y) { return Scale(wood, grain(x, y, 85) * (0.8f + 0.2f * SmoothStep(606, 506, y))); });
        for (int d = 0; d < 3; ++d) {
            const float y0 = 512 + d * 31.0f, y1 = y0 + 26;
            c.Paint({px + 4, y0 - 1, px + 83, y1 + 1}, [=](float x, float y) { return RoundBox(x, y, px + 6, y0, px + 80, y1, 1.5f); },
                    [=](float x, float y) {
                        Colour col = Scale(Hex("#55302a"), grain(x, y, 86));
                        col = Mix(col, Hex("#8a5a44"), 0.5f * (1 - SmoothStep(y0, y0 + 2, y)));
                        return Mix(col, woodDark, 0.6f * SmoothStep(y1 - 3, y1, y));
                    });
            const float kx = px + 43, ky = (y0 + y1) / 2;
            c.Paint(Around(kx, ky, 5), [=](float x, float y) { return Circle(x, y, kx, ky, 3.2f); },
                    [=](float x, float y) { return Mix(Hex("#e0c070"), Hex("#6a4a22"), SmoothStep(-3, 3, (x - kx) + (y - ky))); });
        }
    }
    c.Paint({360, 600, 600, 612}, [](float x, float y) { return RoundBox(x, y, 362, 604, 598, 610, 1); },
            [=](float, float) { return woodDark; });

    // The bookshelf on the right wall.
    const float shelfX0 = 790, shelfX1 = 1000, shelfY0 = 240, shelfY1 = 566;
    c.Paint({shelfX0 - 20, shelfY1 - 6, shelfX1 + 24, shelfY1 + 20},
            [=](float x, float y) { return Ellipse(x, y, (shelfX0 + shelfX1) / 2, shelfY1 + 4, 120, 10); },
            [](float, float) { return Hex("#050306", 0.6f); }, 8);
    c.Paint({shelfX0, shelfY0, shelfX1, shelfY1}, [=](float x, float y) { return RoundBox(x, y, shelfX0, shelfY0, shelfX1, shelfY1); },
            [](float x, float y) { return Scale(Hex("#2f201b"), 0.8f + 0.3f * Fbm(x / 40, y / 5, 4, 87)); });
    c.Paint({shelfX0 - 8, shelfY0 - 4, shelfX1 + 8, shelfY0 + 22},
            [=](float x, float y) { return RoundBox(x, y, shelfX0 - 6, shelfY0 - 2, shelfX1 + 6, shelfY0 + 20, 2); },
            [=](float, float y) { return Mix(Hex("#5a3e30"), Hex("#25170f"), SmoothStep(shelfY0 - 2, shelfY0 + 20, y)); });
    const float innerX0 = shelfX0 + 14, innerX1 = shelfX1 - 14, innerY0 = shelfY0 + 20, innerY1 = shelfY1 - 26;
    const int compartments = 4;
    // The inner height is 540 − 260 = 280; after three 8-pixel boards each of the 4 compartments
    // has (280 − 24) / 4 = 64 pixels.
    const float board = 8, room = (innerY1 - innerY0 - board * (compartments - 1)) / compartments;
    Random books(29);
    const char* bookColours[] = {"#5a2a2a", "#2e3a5a", "#3d4a32", "#5a4630", "#4a2e4a", "#6a5a3a", "#2a4448", "#6a3a2a"};
    for (int k = 0; k < compartments; ++k) {
        const float top = innerY0 + k * (room + board), bottom = top + room;
        c.Paint({innerX0, top, innerX1, bottom}, [=](float x, float y) { return RoundBox(x, y, innerX0, top, innerX1, bottom); },
                [=](float, float y) { return Mix(Hex("#0a0606"), Hex("#1a110e"), SmoothStep(top, top + 20, y)); });
        float x = innerX0 + 1;
        // Each compartment gets one gap, at least 30 pixels from its left side and 60 from its
        // right.
        const float gapAt = books.Uniform(innerX0 + 30, innerX1 - 60);
        bool gapDone = false;
        while (x < innerX1 - 8) {
            if (!gapDone && x > gapAt) {
                // A gap with a few books lying flat.
                gapDone = true;
                const float gap = books.Uniform(26, 40);
                float y = bottom;
                // One to three books are stacked upward from the shelf floor, each 2 to 8 pixels
                // narrower than the gap and shifted within it; y moves to each book's top.
                for (int s = books.Int(1, 3); s > 0; --s) {
                    const float h = books.Uniform(6, 9), w = books.Uniform(gap - 8, gap - 2);
                    const Colour col = Hex(bookColours[books.Int(0, 7)]);
                    const float bx = x + books.Uniform(0, gap - w), by = y - h;
                    c.Paint({bx, by, bx + w, y}, [=](float px, float py) { return RoundBox(px, py, bx, by, bx + w, by + h, 1); },
                            [=](float, float py) { return Scale(col, 0.7f + 0.4f * std::sin((py - by) / h * kPi)); });
                    y = by;
                }
                x += gap;
                continue;
            }
            // Standing books are 7 to 16 wide and, with room 64, between 43.5 and 60 high, so one
            // is never closer than 4 pixels to the shelf above.
            const float w = books.Uniform(7, 16), h = std::min(room - 4, books.Uniform(room * 0.68f, room - 4));
            const float bx = x, by = bottom - h;
            const Colour col = Scale(Hex(bookColours[books.Int(0, 7)]), books.Uniform(0.8f, 1.1f));
            const bool banded = books.Uniform(0, 1) < 0.6f;
            c.Paint({bx, by, bx + w, bottom}, [=](float px, float py) { return RoundBox(px, py, bx, by, bx + w, bottom, 0.8f); },
                    [=](float px, float py) {
                        Colour spine = Scale(col, 0.6f + 0.5f * std::sin((px - bx) / w * kPi));
                        // About 60% of the books get two gilt bands, 6 pixels below the top and 8
                        // above the bottom.
                        if (banded && (std::fabs(py - (by + 6)) < 1.2f || std::fabs(py - (bottom - 8)) < 1.2f))
                            spine = Mix(spine, Hex("#b09a58"), 0.6f);
                        return spine;
                    });
            // About one book in five leaves a one-pixel space after it.
            x += w + (books.Uniform(0, 1) < 0.2f ? 1.0f : 0.0f);
        }
        // No board under the last compartment: the case's own bottom is there.
        if (k + 1 < compartments)
            c.Paint({innerX0, bottom, innerX1, bottom + board},
                    [=](float px, float py) { return RoundBox(px, py, innerX0, bottom, innerX1, bottom + board); },
                    [=](float, float py) { return Mix(Hex("#5a3e30"), Hex("#2a1a12"), SmoothStep(bottom, bottom + board, py)); });
    }

    // Lamplight from the desk (the lamp itself is a sprite drawn there),
    // then the darkness gathering in the corners.
    Light(c, 560, 410, 520, Hex("#ff9c4a"), 0.2f);
    Light(c, 560, 410, 200, Hex("#ffb060"), 0.22f);
    Vignette(c, 0.7f);

    return WriteJpeg(folder + "/study_bg.jpg", W, H, 3, DropAlpha(c.Resolve(true)), 86);
}

bool MakeFogBand(const std::string& folder)
{
    // Written as colour plus a separate grey alpha image; repeats every 1024
    // pixels horizontally so it can scroll.
    const int W = 1024, H = 128;
    // Colour and alpha go to separate buffers because each is written as its own JPEG.
    std::vector<uint8_t> rgb(size_t(W) * H * 3), alpha(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fx = float(x) / 128, fy = float(y) / 14;
            // The last argument matches the span of fx across the width, 8 units (16 for the wisps
            // at double frequency), which lets the noise wrap so the band repeats every 1024
            // pixels.
            const float n = Fbm(fx, fy, 5, 91, W / 128);
            const float wisps = Fbm(fx * 2 + 3.1f, fy * 0.5f, 4, 92, W / 64);
            // v is the distance from the band centre at y 64, shifted up or down by the wisps, in
            // units of 38 pixels; exp(−v²) gives the soft band.
            const float v = (float(y) - 64 - 14 * (wisps - 0.5f)) / 38;
            // Both factors are zero in the first and last rows and ramp over 24 pixels, so the
            // image's top and bottom edges are fully transparent.
            const float edges = SmoothStep(0, 24, float(y)) * SmoothStep(float(H - 1), float(H - 25), float(y));
            const float a = Clamp01(std::exp(-v * v) * (0.15f + 1.1f * SmoothStep(0.3f, 0.75f, n)) * 0.8f * edges);
            const Colour col = Mix(Hex("#7d7a9c"), Hex("#b8b4cc"), SmoothStep(0.35f, 0.8f, n));
            const size_t at = size_t(y) * W + x;
            // A fixed per-pixel offset before rounding breaks up banding in the smooth gradients;
            // the same offset goes to all three colour channels and, divided by 255 first, to the
            // alpha.
            const float dither = Hash01(x, y, 93) - 0.5f;
            rgb[at * 3] = uint8_t(std::lround(col.r * 255 + dither));
            rgb[at * 3 + 1] = uint8_t(std::lround(col.g * 255 + dither));
            rgb[at * 3 + 2] = uint8_t(std::lround(col.b * 255 + dither));
            alpha[at] = uint8_t(std::lround(Clamp01(a + dither / 255) * 255));
        }
    // Colour at quality 80, alpha as a one-channel grey JPEG at quality 90; the alpha is not
    // written if the colour write fails.
    return WriteJpeg(folder + "/fog.rgb.jpg", W, H, 3, rgb, 80) &&
           WriteJpeg(folder + "/fog.alpha.jpg", W, H, 1, alpha, 90);
}

} // namespace artgen

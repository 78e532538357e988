// The demo game's sprites: PNG with alpha, frames laid out as grids.
#include "Art.h"
#include "Noise.h"
#include "Shapes.h"

#include <cmath>
#include <functional>

namespace artgen {

namespace {

const float kPi = 3.14159265f;
using Distance = std::function<float(float, float)>;

// A square box reaching `radius` from the centre on every side, used as the area to paint a round
// shape in.
Box Around(float cx, float cy, float radius) { return {cx - radius, cy - radius, cx + radius, cy + radius}; }

// Writes the canvas's resolved pixels as a PNG the size of the canvas.
bool Save(const Canvas& c, const std::string& path) { return WritePng(path, c.Width(), c.Height(), c.Resolve(false)); }

// Colour with bevel lighting: lighter on edges that face the light.
Colour Lit(Colour base, float bevel, float strength = 0.45f)
{
    // Positive bevel moves the colour towards a warm white and negative towards black, by |bevel|
    // times strength: bevel 0.5 at the default 0.45 mixes 22.5% towards the light.
    return bevel >= 0 ? Mix(base, Hex("#fff2d8"), bevel * strength) : Mix(base, Hex("#000000"), -bevel * strength);
}

void Shadow(Canvas& c, Box box, Distance shape, float dx, float dy, float alpha, float softness)
{
    // Both the box and the shape are shifted by (dx, dy), and the box is grown by `softness` on
    // every side so the soft edge is not cut off; sampling the shape at (x - dx, y - dy) is what
    // moves it.
    c.Paint({box.x0 + dx - softness, box.y0 + dy - softness, box.x1 + dx + softness, box.y1 + dy + softness},
            [=](float x, float y) { return shape(x - dx, y - dy); }, [=](float, float) { return Hex("#06040a", alpha); },
            softness);
}

float WoodGrain(float x, float y, uint32_t seed, bool vertical)
{
    // A brightness factor from 0.82 to 1.14; the noise is stretched 50 px along the grain and only
    // 3 px across it, so the streaks run vertically or horizontally.
    return vertical ? 0.82f + 0.32f * Fbm(x / 3, y / 50, 4, seed) : 0.82f + 0.32f * Fbm(x / 50, y / 3, 4, seed);
}

// Draws one door in a 128 x 256 cell: frame, lintel and dark recess first, then either the closed
// leaf or the open room, and the lintel's shadow last so it falls over whichever was drawn.
void DoorFrame(Canvas& c, bool open)
{
    // Architrave and lintel.
    const Distance architrave = [](float x, float y) { return RoundBox(x, y, 6, 14, 122, 254, 1); };
    c.Paint({4, 12, 124, 256}, architrave, [&](float x, float y) {
        return Lit(Scale(Hex("#3e2b22"), WoodGrain(x, y, 101, true)), Bevel(architrave, x, y, 4));
    });
    const Distance lintel = [](float x, float y) { return RoundBox(x, y, 2, 4, 126, 21, 2); };
    c.Paint({0, 2, 128, 23}, lintel, [&](float x, float y) {
        return Lit(Scale(Hex("#4a3429"), WoodGrain(x, y, 102, false)), Bevel(lintel, x, y, 4), 0.55f);
    });
    // The recess sits 3 px outside the leaf's rectangle (15 against 18, 113 against 110), so a
    // dark gap shows round the closed leaf.
    c.Paint({12, 20, 116, 256}, [](float x, float y) { return RoundBox(x, y, 15, 23, 113, 254); },
            [](float, float) { return Hex("#1a100c"); });

    // The opening's corners, shared by the closed leaf, the room beyond and the lintel's shadow.
    const float x0 = 18, y0 = 26, x1 = 110, y1 = 254;
    if (!open) {
        const Distance leaf = [=](float x, float y) { return RoundBox(x, y, x0, y0, x1, y1); };
        c.Paint({x0, y0, x1, y1}, leaf, [&](float x, float y) {
            return Lit(Scale(Hex("#4e3324"), WoodGrain(x, y, 103, true)), Bevel(leaf, x, y, 3), 0.3f);
        });
        for (float top : {40.0f, 148.0f}) {
            // Panels run 40..134 and 148..240, the upper 94 px tall and the lower 92, both within
            // the leaf's 26..254.
            const float bottom = top + (top < 100 ? 94 : 92);
            const Distance panel = [=](float x, float y) { return RoundBox(x, y, 30, top, 98, bottom, 2); };
            c.Paint({28, top - 2, 100, bottom + 2}, panel, [&](float x, float y) {
                return Lit(Scale(Hex("#563a2a"), WoodGrain(x, y, 104, true)), Bevel(panel, x, y, 6), 0.6f);
            });
        }
        for (float hy : {52.0f, 222.0f}) {
            const Distance hinge = [=](float x, float y) {
                // A strap from the leaf's left edge to x 40 ending in a round knuckle; three
                // rivets follow along it.
                return Union(RoundBox(x, y, 18, hy - 3, 40, hy + 3, 1), Circle(x, y, 40, hy, 4));
            };
            c.Paint({16, hy - 6, 46, hy + 6}, hinge, [&](float x, float y) {
                return Lit(Hex("#25212a"), Bevel(hinge, x, y, 2), 0.5f);
            });
            for (float rx : {23.0f, 31.0f, 39.0f})
                c.Paint(Around(rx, hy, 2.5f), [=](float x, float y) { return Circle(x, y, rx, hy, 1.3f); },
                        [=](float x, float y) { return Mix(Hex("#7a7480"), Hex("#15121a"), SmoothStep(-1, 1, x - rx + y - hy)); });
        }
        // Iron ring handle and keyhole plate.
        c.Paint(Around(94, 146, 6), [](float x, float y) { return Circle(x, y, 94, 146, 4); },
                [](float, float) { return Hex("#2a2530"); });
        // The absolute circle distance less 1.4 gives a ring 2.8 px thick at radius 6.5; centred
        // at y 155, it hangs below the boss at y 146.
        const Distance ring = [](float x, float y) { return std::fabs(Circle(x, y, 94, 155, 6.5f)) - 1.4f; };
        Shadow(c, {86, 147, 102, 163}, ring, 1.5f, 2, 0.5f, 1.5f);
        c.Paint({86, 147, 102, 163}, ring, [&](float x, float y) { return Lit(Hex("#3a3440"), Bevel(ring, x, y, 1.4f), 0.8f); });
        const Distance plate = [](float x, float y) { return RoundBox(x, y, 89, 170, 99, 188, 2); };
        c.Paint({88, 168, 100, 190}, plate, [&](float x, float y) { return Lit(Hex("#2a2530"), Bevel(plate, x, y, 2), 0.6f); });
        c.Paint({90, 172, 98, 186}, [](float x, float y) {
            // The keyhole: a round hole over a narrow slot running down from its centre.
            return Union(Circle(x, y, 94, 176, 1.6f), RoundBox(x, y, 93.3f, 176, 94.7f, 182));
        }, [](float, float) { return Hex("#050307"); });
    } else {
        // The room beyond: dark, a cold glimmer far down the passage.
        c.Paint({x0, y0, x1, y1}, [=](float x, float y) { return RoundBox(x, y, x0, y0, x1, y1); },
                [](float x, float y) {
                    // The room is darkest at the top, lightening from y 120 to the sill.
                    Colour col = Mix(Hex("#06050b"), Hex("#121222"), SmoothStep(120, 254, y));
                    // Falls off exponentially with elliptical distance from (70, 170), so the
                    // glimmer is 22 px wide and 48 px tall per unit of falloff.
                    const float glimmer = std::exp(-Length((x - 70) / 22, (y - 170) / 48));
                    return Mix(col, Hex("#3a4068"), 0.35f * glimmer);
                });
        // The leaf, swung inwards on its hinges at the left.
        const std::vector<Point> leafShape = {{x0, y0}, {42, 36}, {42, 244}, {x0, y1}};
        // The leaf seen almost edge-on: a quadrilateral from the opening's left corners to x 42,
        // its right side slightly shorter (36..244) than the hinge side.
        c.Paint({x0, y0, 46, y1}, [=](float x, float y) { return Polygon(x, y, leafShape); },
                [](float x, float y) {
                    // x is scaled by 4 so the grain is squeezed sideways, as on a foreshortened
                    // board.
                    Colour col = Scale(Hex("#3e281c"), WoodGrain(x * 4, y, 105, true));
                    return Scale(col, 0.7f + 0.3f * SmoothStep(42, 18, x));
                });
        // The leaf's edge, lighter, along its inner side.
        c.Paint({40, 34, 46, 246}, [](float x, float y) { return RoundBox(x, y, 41, 36, 44, 244); },
                [](float, float) { return Hex("#6a4836"); });
    }
    // The lintel's shadow on the opening.
    c.Fill({x0, y0, x1, y0 + 10}, [=](float, float y) { return Hex("#000000", 0.45f * (1 - SmoothStep(y0, y0 + 10, y))); });
}

// Draws one chest in a 128 x 128 cell. The ground shadow goes first; when open, the raised lid and
// the inside of the box are drawn before the body so the body's front covers their lower parts;
// when closed, the lid is drawn over the body's top.
void ChestFrame(Canvas& c, bool open)
{
    c.Paint({6, 104, 122, 126}, [](float x, float y) { return Ellipse(x, y, 64, 115, 56, 7); },
            [](float, float) { return Hex("#06040a", 0.5f); }, 5);

    const Colour wood = Hex("#5c3a27"), iron = Hex("#2c2830");
    // The open body starts 2 px higher so its rim shows above the dark inside.
    const float bodyTop = open ? 58 : 60;
    const Distance body = [=](float x, float y) { return RoundBox(x, y, 14, bodyTop, 114, 114, 2); };
    if (open) {
        // Inside of the raised lid, then the dark inside of the box.
        const Distance lid = [](float x, float y) {
            // A rectangle from y 20 to 52 with an elliptical dome above it; Intersect with y - 29
            // keeps only the part of the ellipse above y 29.
            return Union(RoundBox(x, y, 14, 20, 114, 52, 2), Intersect(Ellipse(x, y, 64, 21, 50, 14), y - 29));
        };
        c.Paint({12, 5, 116, 54}, lid, [&](float x, float y) {
            Colour col = Scale(Hex("#4a2f1f"), WoodGrain(x, y, 111, true) * (0.75f + 0.25f * SmoothStep(8, 50, y)));
            const float seam = std::fabs(std::fmod(x - 14, 25.0f) - 12.5f);
            col = Mix(Hex("#24140c"), col, SmoothStep(11.2f, 12.2f, seam));
            return Lit(col, Bevel(lid, x, y, 3), 0.4f);
        });
        for (float bx : {26.0f, 94.0f}) {
            // Intersecting with the lid keeps each iron strap to the lid's outline, dome included;
            // the tall box only fixes its x range.
            const Distance band = [=](float x, float y) { return Intersect(RoundBox(x, y, bx, 0, bx + 8, 60), lid(x, y)); };
            c.Paint({bx - 1, 5, bx + 9, 54}, band, [&](float x, float y) { return Lit(Mix(iron, Hex("#3c2619"), 0.3f), Bevel(band, x, y, 2), 0.4f); });
        }
        // The dark inside spans y 48..64; the body, starting at y 58, covers its lower part.
        c.Paint({14, 46, 114, 66}, [](float x, float y) { return RoundBox(x, y, 16, 48, 112, 64, 2); },
                [](float x, float y) {
                    Colour col = Mix(Hex("#0c0605"), Hex("#24140c"), SmoothStep(48, 64, y));
                    // Something gold catches the light inside.
                    const float glint = std::exp(-Length((x - 60) / 26, (y - 62) / 5));
                    return Mix(col, Hex("#c89a48"), 0.7f * glint);
                });
        // Four coins in the glint's light, the one at x 58 raised 1.5 px; each is lit on the side
        // towards x 60.
        for (float cx : {50.0f, 58.0f, 66.0f, 72.0f})
            c.Paint(Around(cx, 62, 4), [=](float x, float y) { return Ellipse(x, y, cx, 62.5f - (cx == 58 ? 1.5f : 0), 3.6f, 1.6f); },
                    [](float x, float) { return Mix(Hex("#f0d080"), Hex("#8a6428"), SmoothStep(-3, 3, x - 60)); });
    }
    // The body has horizontal grain and two dark seams, at y 78 and 96, each about 1.4 px from its
    // centre line to full colour.
    c.Paint({12, bodyTop - 2, 116, 116}, body, [&](float x, float y) {
        Colour col = Scale(wood, WoodGrain(x, y, 112, false));
        for (float seam : {78.0f, 96.0f})
            col = Mix(Hex("#1a0e08"), col, SmoothStep(0.6f, 1.4f, std::fabs(y - seam)));
        return Lit(col, Bevel(body, x, y, 3), 0.4f);
    });
    if (!open) {
        // The closed lid spans y 44..62 with its dome clipped below y 54; it overlaps the body's
        // top at 60 so no gap shows between them.
        const Distance lid = [](float x, float y) {
            return Union(RoundBox(x, y, 12, 44, 116, 62, 2), Intersect(Ellipse(x, y, 64, 46, 52, 16), y - 54));
        };
        c.Paint({10, 28, 118, 64}, lid, [&](float x, float y) {
            Colour col = Scale(Hex("#65412c"), WoodGrain(x, y, 113, false));
            const float dome = SmoothStep(30, 50, y); // the curved top catches more light
            return Lit(Scale(col, 1.15f - 0.25f * dome), Bevel(lid, x, y, 4), 0.5f);
        });
        // A shadow under the lid's edge, alpha 0.45 at y 61 fading to nothing at y 65.
        c.Fill({12, 60, 116, 65}, [](float, float y) { return Hex("#000000", 0.45f * (1 - SmoothStep(61, 65, y))); });
        for (float bx : {26.0f, 94.0f}) {
            const Distance band = [=](float x, float y) {
                // On the closed chest each strap follows the union of lid and body, so it runs
                // unbroken over both.
                return Intersect(RoundBox(x, y, bx, 0, bx + 8, 114), Union(lid(x, y), RoundBox(x, y, 14, 60, 114, 114, 2)));
            };
            c.Paint({bx - 1, 28, bx + 9, 116}, band, [&](float x, float y) { return Lit(iron, Bevel(band, x, y, 2), 0.6f); });
        }
        // The lock plate spans y 54..74, covering the join of lid and body.
        const Distance plate = [](float x, float y) { return RoundBox(x, y, 56, 54, 72, 74, 2); };
        c.Paint({54, 52, 74, 76}, plate, [&](float x, float y) { return Lit(Hex("#8a6a34"), Bevel(plate, x, y, 2.5f), 0.7f); });
        c.Paint({60, 58, 68, 70}, [](float x, float y) {
            return Union(Circle(x, y, 64, 62, 2), RoundBox(x, y, 63.1f, 62, 64.9f, 68));
        }, [](float, float) { return Hex("#0a0604"); });
    } else {
        for (float bx : {26.0f, 94.0f}) {
            // With the lid raised the straps are clipped to the body alone.
            const Distance band = [=](float x, float y) { return Intersect(RoundBox(x, y, bx, 0, bx + 8, 114), body(x, y)); };
            c.Paint({bx - 1, bodyTop - 1, bx + 9, 116}, band, [&](float x, float y) { return Lit(iron, Bevel(band, x, y, 2), 0.6f); });
        }
        // The hasp hangs open below the rim.
        const Distance hasp = [](float x, float y) { return RoundBox(x, y, 59, 60, 69, 74, 2); };
        c.Paint({57, 58, 71, 76}, hasp, [&](float x, float y) { return Lit(Hex("#8a6a34"), Bevel(hasp, x, y, 2.5f), 0.7f); });
    }
    const Distance foot = [](float x, float y) { return RoundBox(x, y, 12, 108, 116, 115, 1.5f); };
    // An iron strip along the chest's foot; the loop below sets rivets in two columns of three.
    c.Paint({10, 106, 118, 117}, foot, [&](float x, float y) { return Lit(iron, Bevel(foot, x, y, 2), 0.5f); });
    for (float rx : {30.0f, 98.0f})
        for (float ry : {70.0f, 88.0f, 104.0f})
            c.Paint(Around(rx, ry, 3), [=](float x, float y) { return Circle(x, y, rx, ry, 1.4f); },
                    [=](float x, float y) { return Mix(Hex("#8a8490"), Hex("#15121a"), SmoothStep(-1, 1, x - rx + y - ry)); });
}

// Draws one frame of an animated lamp in a 64 x 128 cell. Every sine uses a whole multiple of
// phase, so frame `frames` would equal frame 0 and the animation loops without a jump.
void LampFrame(Canvas& c, int frame, int frames)
{
    const float phase = 2 * kPi * float(frame) / float(frames);
    // About 11.5 to 18.5 px; at frame 2 of 8 (phase π/2) it is 15 + 2.4 - 0.59, about 16.8.
    const float flameHeight = 15 + 2.4f * std::sin(phase) + 1.1f * std::sin(3 * phase + 1);
    const float flameWidth = 4.4f + 0.5f * std::sin(2 * phase + 2.2f);
    const float sway = 1.2f * std::sin(2 * phase + 0.5f) + 0.5f * std::sin(5 * phase);
    // The brightness of the halo and of the flame's light on the brass, from 0.7 to 1.0.
    const float glow = 0.85f + 0.15f * std::sin(phase + 0.3f);
    const float cx = 32, flameBase = 70;

    // Warm halo behind the glass.
    c.Fill({2, 30, 62, 100}, [=](float x, float y) {
        // Distance in y counts 1.1 times, so the halo reaches 30 px sideways but only about 27 up
        // and down; alpha falls off as the square of (1 - d).
        const float d = Length(x - cx, (y - 60) * 1.1f) / 30;
        return Hex("#ffa048", d >= 1 ? 0.0f : 0.42f * glow * (1 - d) * (1 - d));
    });

    // Brass foot, fuel bowl and collar.
    const Distance foot = [=](float x, float y) {
        // A flat elliptical base with a trapezoid rising from it, 14 px wide at y 102 and 32 px at
        // y 121.
        return Union(Ellipse(x, y, cx, 121, 18, 4), Polygon(x, y, {{cx - 7, 102}, {cx + 7, 102}, {cx + 16, 121}, {cx - 16, 121}}));
    };
    const Distance bowl = [=](float x, float y) { return Ellipse(x, y, cx, 92, 17, 11); };
    const Distance collar = [=](float x, float y) { return RoundBox(x, y, cx - 10, 76, cx + 10, 83, 1.5f); };
    // Brass, shaded as a turned body: dark at the sides, a bright streak
    // left of centre, warm light from the flame on the upper faces.
    struct Part {
        // A pointer to one of the local Distance objects above, which live as long as this array.
        const Distance* shape;
        // The part's half-width at height y, used to map x across the body; the foot's grows from
        // 7 to 16 to match its trapezoid.
        std::function<float(float)> halfWidth;
    };
    const Part parts[] = {{&foot, [](float y) { return 7 + 9 * Clamp01((y - 102) / 19); }},
                          {&bowl, [](float) { return 17.0f; }},
                          {&collar, [](float) { return 10.0f; }}};
    for (const Part& part : parts) {
        const Distance& d = *part.shape;
        // The three parts share one paint box and are drawn foot, bowl, collar, each covering the
        // one before where they overlap.
        c.Paint({6, 70, 58, 127}, d, [&](float x, float y) {
            // 0 at the part's left edge, 1 at its right: on the foot at y 102 (half-width 7), x 25
            // gives 0 and x 39 gives 1.
            const float u = Clamp01((x - cx) / part.halfWidth(y) * 0.5f + 0.5f);
            // sin(uπ) is 0 at both sides and 1 in the middle, so brightness runs from 0.4 at the
            // edges to 1.15 at the centre.
            Colour col = Scale(Hex("#8a6430"), 0.4f + 0.75f * std::sin(u * kPi));
            // A narrow Gaussian highlight at u 0.32, left of centre.
            col = Mix(col, Hex("#ffe2a0"), 0.65f * std::exp(-std::pow((u - 0.32f) / 0.07f, 2.0f)));
            // The shape is sampled 4 px higher up; where that point is already outside, this pixel
            // lies on an upper face and takes the flame's warm light.
            col = Mix(col, Hex("#ffc070"), 0.4f * glow * SmoothStep(-1, 2, d(x, y - 4))); // faces turned up to the flame
            return Lit(col, Bevel(d, x, y, 2.5f), 0.5f);
        });
    }
    // Wick holder.
    c.Paint({cx - 5, 70, cx + 5, 78}, [=](float x, float y) { return RoundBox(x, y, cx - 3.5f, 72, cx + 3.5f, 77, 1); },
            [](float, float) { return Hex("#3a2a1a"); });

    // The flame: an orange teardrop around a pale core, swaying.
    auto flame = [=](float x, float y, float scale) {
        const float h = flameHeight * scale, w = flameWidth * scale;
        // t is clamped, so the vertical limits are enforced by the test below, which returns 1
        // (outside) beyond the base and the tip.
        const float t = Clamp01((flameBase - y) / h); // 0 at the base, 1 at the tip
        // The sway grows with t squared, so the base stays on the wick while the tip moves.
        const float centre = cx + sway * t * t;
        // The sine widens the flame from 0.23 of its width at the base to full width by t 0.53,
        // and (1 - 0.9t²) then narrows it to a point.
        const float radius = w * std::sin(std::min(1.0f, t * 1.6f + 0.15f) * kPi * 0.5f) * (1 - t * t * 0.9f);
        if (y > flameBase + 1 || y < flameBase - h)
            return 1.0f;
        return std::fabs(x - centre) - radius;
    };
    // The outer flame is yellower near the base and orange towards the tip.
    c.Paint({cx - 10, flameBase - 26, cx + 10, flameBase + 2}, [=](float x, float y) { return flame(x, y, 1); },
            [=](float, float y) {
                return Mix(Hex("#ff8a30"), Hex("#ffc060"), SmoothStep(flameBase - flameHeight, flameBase - 3, y));
            }, 0.8f);
    // The core is 0.6 of the size and sampled 1 px lower, so it sits 1 px above the flame's base.
    c.Paint({cx - 6, flameBase - 18, cx + 6, flameBase + 1}, [=](float x, float y) { return flame(x, y + 1, 0.6f); },
            [](float, float) { return Hex("#fff4c8"); }, 0.8f);
    // A small bluish patch where the flame meets the wick.
    c.Paint({cx - 3, flameBase - 4, cx + 3, flameBase + 1}, [=](float x, float y) { return Ellipse(x, y, cx, flameBase - 1, 2.2f, 1.4f); },
            [](float, float) { return Hex("#6a80d8", 0.7f); });

    // Glass chimney: mostly clear, with a bright rim on each side.
    auto chimneyRadius = [](float y) { return 8 + 8.5f * std::exp(-(y - 58) * (y - 58) / 110); };
    // The chimney runs from y 26 to 77, 8 px in half-width at the ends and bulging to 16.5 at y
    // 58.
    const Distance glass = [=](float x, float y) {
        return Intersect(std::fabs(x - cx) - chimneyRadius(y), Intersect(26 - y, y - 77));
    };
    c.Paint({cx - 18, 24, cx + 18, 78}, glass, [=](float x, float y) {
        // The ratio of distance from the centre to the chimney's half-width at this height: 0 in
        // the middle, 1 at the glass's edge.
        const float edge = std::fabs(x - cx) / chimneyRadius(y);
        const float rim = SmoothStep(0.72f, 0.98f, edge);
        // A bright vertical streak 55% of the way from the centre to the left edge.
        const float streak = std::exp(-std::pow((x - (cx - chimneyRadius(y) * 0.55f)) / 1.5f, 2.0f));
        // Alpha 0.08 for the clear glass, rising up to 0.78 where rim and streak meet.
        return Hex("#fff0d8", 0.08f + 0.35f * rim + 0.35f * streak);
    });
    // The chimney's lip at its top.
    c.Paint({cx - 9, 22, cx + 9, 28}, [=](float x, float y) { return RoundBox(x, y, cx - 8, 24, cx + 8, 27, 1); },
            [](float, float) { return Hex("#e8dcc0", 0.5f); });
}

void NoteShape(Canvas& c)
{
    // The sheet is turned by -0.14 radians about the canvas centre; details are all given in the
    // sheet's own coordinates through Unrotate, so they turn with it.
    const float angle = -0.14f, cx = 64, cy = 64;
    const Distance sheet = [=](float x, float y) {
        const Point p = Unrotate(x, y, cx, cy, angle);
        return RoundBox(p.x, p.y, 20, 12, 108, 116, 1.5f);
    };
    // The shadow is offset 2.5 right and 3.5 down with softness 3, inside the same box as the
    // sheet.
    Shadow(c, {8, 4, 120, 124}, sheet, 2.5f, 3.5f, 0.45f, 3);
    c.Paint({8, 4, 120, 124}, sheet, [=](float x, float y) {
        const Point p = Unrotate(x, y, cx, cy, angle);
        // Paper colour varies slowly across the sheet, in its own coordinates.
        Colour col = Mix(Hex("#ddd0ac"), Hex("#c4b08a"), Fbm(p.x / 24, p.y / 24, 4, 121));
        // Aged edges and a few stains.
        const float edge = std::min({p.x - 20, 108 - p.x, p.y - 12, 116 - p.y});
        // Edges darken over the outer 9 px.
        col = Mix(col, Hex("#9a7a52"), 0.55f * (1 - SmoothStep(0, 9, edge)));
        // Stains appear only where a second noise rises above about 0.62.
        col = Mix(col, Hex("#a88a5e"), 0.35f * SmoothStep(0.62f, 0.75f, Fbm(p.x / 9 + 5, p.y / 9, 3, 122)));
        // Fold creases: a thin shadow and a lighter face below each.
        for (float fold : {46.0f, 81.0f}) {
            // Within 0.7 px of a fold line the paper is shaded; for 6 px below it it is slightly
            // lighter, fading back.
            const float d = p.y - fold;
            if (std::fabs(d) < 0.7f)
                col = Scale(col, 0.78f);
            else if (d > 0 && d < 6)
                col = Scale(col, 1.04f - 0.04f * d / 6);
        }
        // Handwriting: wavy ink strokes in rows of words (no letters).
        const int row = int(std::floor((p.y - 24) / 8.5f));
        // Nine rows of 8.5 px starting at y 24, between x 28 and 100, the last row ending at x 70;
        // floor makes rows above y 24 negative, so they are left out.
        if (row >= 0 && row < 9 && p.x > 28 && p.x < 100 - (row == 8 ? 30 : 0)) {
            // The baseline is 4 px into the row, with the wave moving the stroke up to about 2.3
            // px above and below it.
            const float baseline = 24 + row * 8.5f + 4;
            const float wave = 1.6f * std::sin(p.x * 1.35f + row * 2.1f) + 0.7f * std::sin(p.x * 3.3f + row);
            // Noise along x, different per row, breaks each line into words: ink shows only where
            // it rises past 0.36..0.42.
            const float word = Fbm(p.x / 5.5f, float(row) * 7.3f, 2, 123);
            const float stroke = std::fabs(p.y - (baseline + wave));
            // Ink is solid within 0.35 px of the wavy line and gone beyond 0.85 px.
            const float ink = (1 - SmoothStep(0.35f, 0.85f, stroke)) * SmoothStep(0.36f, 0.42f, word);
            col = Mix(col, Hex("#2e2436"), 0.8f * ink);
        }
        return col;
    });
    // A broken wax seal at the foot of the letter.
    const Point seal = {84, 102};
    const Distance wax = [=](float x, float y) {
        // The seal's radius is 8 with seven lobes of 0.8 px around it, set by the angle about its
        // centre.
        return Circle(x, y, seal.x, seal.y, 8 + 0.8f * std::sin(std::atan2(y - seal.y, x - seal.x) * 7));
    };
    c.Paint(Around(seal.x, seal.y, 11), wax, [&](float x, float y) {
        Colour col = Hex("#7a2028");
        const float inner = Circle(x, y, seal.x, seal.y, 5);
        // A dark ring at radius 5, strongest within 0.8 px of it, marks the stamp's edge.
        col = Mix(col, Hex("#4a0e16"), 0.6f * (1 - SmoothStep(-0.8f, 0.8f, std::fabs(inner))));
        return Lit(col, Bevel(wax, x, y, 2.5f), 0.55f);
    });
}

// Draws one button in a 256 x 64 cell; state indexes the three colour arrays below, so only 0, 1
// and 2 are valid.
void ButtonFrame(Canvas& c, int state) // 0 normal, 1 hover, 2 pressed
{
    // A pressed button's diamonds move 1 px down.
    const float x0 = 4, y0 = 4, x1 = 252, y1 = 60, press = state == 2 ? 1.0f : 0.0f;
    // Only the hover state gets a soft glow behind the plate, 1 px larger in corner radius.
    if (state == 1)
        c.Paint({0, 0, 256, 64}, [=](float x, float y) { return RoundBox(x, y, x0, y0, x1, y1, 11); },
                [](float, float) { return Hex("#e0a050", 0.55f); }, 4);
    const Distance plate = [=](float x, float y) { return RoundBox(x, y, x0, y0, x1, y1, 10); };
    const Colour border[] = {Hex("#8a7448"), Hex("#d0a868"), Hex("#6a5838")};
    c.Paint({x0, y0, x1, y1}, plate, [&](float x, float y) {
        // Pressed flips the bevel so the border looks sunk instead of raised.
        return Lit(border[state], Bevel(plate, x, y, 2.5f) * (state == 2 ? -1 : 1), 0.6f);
    });
    // The face is inset 3 px from the plate, leaving the lit border round it.
    const Distance face = [=](float x, float y) { return RoundBox(x, y, x0 + 3, y0 + 3, x1 - 3, y1 - 3, 8); };
    const Colour top[] = {Hex("#3a3456"), Hex("#4a416c"), Hex("#1d1930")};
    const Colour bottom[] = {Hex("#221e38"), Hex("#2c2648"), Hex("#2a2442")};
    c.Paint({x0, y0, x1, y1}, face, [&](float x, float y) {
        Colour col = Mix(top[state], bottom[state], SmoothStep(y0 + 3, y1 - 3, y));
        col = Scale(col, 0.94f + 0.12f * Fbm(x / 20, y / 20, 3, 131));
        if (state == 2) // pressed in: shadow along the upper edge
            col = Mix(col, Hex("#0a0812"), 0.6f * (1 - SmoothStep(y0 + 3, y0 + 12, y)));
        else
            col = Mix(col, Hex("#8a80b0"), 0.3f * (1 - SmoothStep(y0 + 3, y0 + 6, y)));
        return col;
    });
    // Small brass diamonds at both ends.
    for (float dx : {x0 + 16, x1 - 16}) {
        const float dy = (y0 + y1) / 2 + press;
        // The L1 distance less 5, divided by √2, is the true distance to the diamond's straight
        // sides, so Bevel's gradient is the same on all four.
        const Distance diamond = [=](float x, float y) { return (std::fabs(x - dx) + std::fabs(y - dy) - 5) * 0.7071f; };
        c.Paint(Around(dx, dy, 7), diamond, [&](float x, float y) { return Lit(border[state], Bevel(diamond, x, y, 2), 0.6f); });
    }
}

void ArrowCursor(Canvas& c)
{
    const std::vector<Point> arrow = {{3, 3}, {3, 24}, {8.5f, 19}, {12.5f, 27.5f}, {16, 26}, {12.2f, 17.8f}, {19, 17.8f}};
    const Distance shape = [=](float x, float y) { return Polygon(x, y, arrow); };
    // The outline is the arrow grown by 1.1 px; its shadow is cast first, then the outline, then
    // the arrow itself over it.
    Shadow(c, {1, 1, 21, 30}, [=](float x, float y) { return shape(x, y) - 1.1f; }, 1.5f, 2, 0.4f, 1.5f);
    c.Paint({1, 1, 21, 30}, [=](float x, float y) { return shape(x, y) - 1.1f; }, [](float, float) { return Hex("#1a1420"); });
    c.Paint({2, 2, 20, 29}, shape, [&](float x, float y) {
        return Lit(Mix(Hex("#f2e8cc"), Hex("#c4b28a"), SmoothStep(3, 27, y)), Bevel(shape, x, y, 2), 0.35f);
    });
}

void HandCursor(Canvas& c)
{
    // The hand is a union of capsules (one raised finger, three folded fingers and a thumb) on a
    // rounded palm.
    const Distance hand = [](float x, float y) {
        float d = Capsule(x, y, {13, 6.5f}, {13, 16}, 3.1f, 3.1f);              // index finger, pointing up
        d = Union(d, Capsule(x, y, {17.3f, 14.5f}, {17.5f, 18}, 2.9f, 2.9f));   // folded fingers
        d = Union(d, Capsule(x, y, {21.4f, 15.5f}, {21.6f, 19}, 2.7f, 2.7f));
        d = Union(d, Capsule(x, y, {25.1f, 17}, {25.1f, 20}, 2.3f, 2.3f));
        d = Union(d, Capsule(x, y, {9.5f, 21.5f}, {6, 16.8f}, 2.7f, 2.5f));     // thumb
        return Union(d, RoundBox(x, y, 9.8f, 15, 27.4f, 27, 4));                // palm
    };
    const Distance cuff = [](float x, float y) { return RoundBox(x, y, 11, 25.5f, 26.5f, 30.5f, 1.5f); };
    // Outline and shadow use hand and cuff together; the fill below shades them separately.
    const Distance whole = [=](float x, float y) { return Union(hand(x, y), cuff(x, y)); };
    Shadow(c, {1, 1, 31, 32}, [=](float x, float y) { return whole(x, y) - 1.1f; }, 1.5f, 1.5f, 0.4f, 1.5f);
    c.Paint({1, 0, 31, 32}, [=](float x, float y) { return whole(x, y) - 1.1f; }, [](float, float) { return Hex("#1a1420"); });
    c.Paint({2, 1, 30, 31}, hand, [&](float x, float y) {
        Colour col = Mix(Hex("#f2e8cc"), Hex("#c8b48c"), SmoothStep(4, 27, y));
        // Dark lines between the folded fingers at x 15.35, 19.5 and 23.4, drawn only between y
        // 12.5 and 21.5.
        for (float crease : {15.35f, 19.5f, 23.4f})
            if (y > 12.5f && y < 21.5f)
                col = Mix(col, Hex("#5a4a48"), 0.75f * (1 - SmoothStep(0.2f, 0.75f, std::fabs(x - crease))));
        return Lit(col, Bevel(hand, x, y, 2), 0.35f);
    });
    // The cuff is drawn last, over the palm's lower edge.
    c.Paint({10, 24, 28, 31}, cuff, [&](float x, float y) { return Lit(Hex("#4a3e62"), Bevel(cuff, x, y, 1.5f), 0.4f); });
}

} // namespace

bool MakeDoor(const std::string& folder)
{
    Canvas c(256, 256, 4);
    for (int frame = 0; frame < 2; ++frame) {
        // Each frame's drawing is moved into its own 128-px column, the closed door on the left
        // and the open one on the right.
        c.SetOrigin(frame * 128.0f, 0);
        DoorFrame(c, frame == 1);
    }
    return Save(c, folder + "/door.png");
}

bool MakeKey(const std::string& folder)
{
    Canvas c(128, 64, 4);
    const Distance key = [](float x, float y) {
        // The bow is four overlapping circles with a round hole cut through.
        float bow = Union(Circle(x, y, 27, 32, 13), Circle(x, y, 15, 32, 8));
        bow = Union(bow, Union(Circle(x, y, 28, 20, 8), Circle(x, y, 28, 44, 8)));
        bow = Subtract(bow, Circle(x, y, 25, 32, 5.5f));
        // The shaft runs to x 110 with two collars near the bow.
        float d = Union(bow, RoundBox(x, y, 36, 29, 110, 35, 2.5f));
        d = Union(d, RoundBox(x, y, 42, 25.5f, 48, 38.5f, 1.5f));
        d = Union(d, RoundBox(x, y, 52, 27, 56, 37, 1.2f));
        // The bit hangs below the shaft's end with two notches cut into it.
        float bit = RoundBox(x, y, 92, 33, 110, 51, 1);
        bit = Subtract(bit, RoundBox(x, y, 97, 43, 101, 52, 0.5f));
        bit = Subtract(bit, RoundBox(x, y, 104.5f, 39, 107.5f, 47, 0.5f));
        return Union(d, bit);
    };
    Shadow(c, {4, 8, 116, 58}, key, 2, 3, 0.4f, 2.5f);
    c.Paint({4, 6, 114, 54}, key, [&](float x, float y) {
        Colour col = Scale(Hex("#a8823f"), 0.85f + 0.3f * Fbm(x / 4, y / 4, 3, 141));
        col = Mix(col, Hex("#4a5a3a"), 0.3f * SmoothStep(0.6f, 0.75f, Fbm(x / 6 + 9, y / 6, 3, 142))); // verdigris
        const float light = Bevel(key, x, y, 3);
        col = Lit(col, light, 0.6f);
        // A near-white highlight where the bevel light is above about 0.55.
        return Mix(col, Hex("#fff0c0"), 0.6f * SmoothStep(0.55f, 0.8f, light));
    });
    // The key is also the demo's compressed texture, the way game data
    // ships most of its textures.
    const std::vector<uint8_t> rgba = c.Resolve(false);
    // One set of resolved pixels is written as both PNG and DDS; with && the DDS is not written if
    // the PNG fails.
    return WritePng(folder + "/key.png", c.Width(), c.Height(), rgba) &&
           WriteDds(folder + "/key.dds", c.Width(), c.Height(), rgba);
}

bool MakeChest(const std::string& folder)
{
    Canvas c(256, 128, 4);
    for (int frame = 0; frame < 2; ++frame) {
        // The closed chest fills the left 128 px and the open one the right.
        c.SetOrigin(frame * 128.0f, 0);
        ChestFrame(c, frame == 1);
    }
    return Save(c, folder + "/chest.png");
}

bool MakeLamp(const std::string& folder)
{
    const int frames = 8, columns = 4;
    Canvas c(256, 256, 4);
    for (int frame = 0; frame < frames; ++frame) {
        // Eight frames in four columns of 64 px and two rows of 128 px: frame 5 goes to column 1,
        // row 1, origin (64, 128).
        c.SetOrigin(float(frame % columns) * 64, float(frame / columns) * 128);
        LampFrame(c, frame, frames);
    }
    return Save(c, folder + "/lamp.png");
}

bool MakeNote(const std::string& folder)
{
    Canvas c(128, 128, 4);
    NoteShape(c);
    return Save(c, folder + "/note.png");
}

bool MakeButton(const std::string& folder)
{
    Canvas c(256, 192, 4);
    for (int state = 0; state < 3; ++state) {
        // The three states are stacked top to bottom in 64-px rows: normal, hover, pressed.
        c.SetOrigin(0, state * 64.0f);
        ButtonFrame(c, state);
    }
    return Save(c, folder + "/button.png");
}

bool MakeGlow(const std::string& folder)
{
    // White so that a particle's colour tints it; all of the shape is in alpha.
    Canvas c(32, 32, 4);
    c.Fill({0, 0, 32, 32}, [](float x, float y) {
        const float r = Length(x - 16, y - 16);
        // A Gaussian with sigma 5, times a fade that reaches zero by r 15.5, so alpha is gone
        // before the 16-px edge; at r 5 it is exp(-0.5), about 0.61.
        return Hex("#ffffff", std::exp(-r * r / (2 * 5.0f * 5.0f)) * (1 - SmoothStep(11, 15.5f, r)));
    });
    return Save(c, folder + "/glow.png");
}

bool MakeCursor(const std::string& folder)
{
    Canvas c(64, 32, 4);
    ArrowCursor(c);
    // The arrow takes the left 32 px and the hand the right 32.
    c.SetOrigin(32, 0);
    HandCursor(c);
    return Save(c, folder + "/cursor.png");
}

} // namespace artgen

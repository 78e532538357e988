/*
 * Checks how a sprite builds its quad, handles colours, tests pixels for hits and counts
 * references, using memory textures whose image size and surface size can differ. Each check reads
 * the quad that the sprite last built through GetRenderQuad, so it follows the call that filled
 * it. The named-texture test installs a lookup over g_named and removes it afterwards, so other
 * tests run without one. MemoryTexture records the last pixel read in lastTested, which lets the
 * hit tests tell a rejected point from a transparent pixel.
 */
#include "render/Sprite.h"

#include "engine/Engine_Impl.h"

#include "render/TextureLookup.h"
#include "tests/render/MemoryTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace {

using test::MemoryTexture;

// One expected vertex position; four of them make a quad in vertex order.
struct Corner {
    float x, y;
};

// Compares vertices 0 to 3 within 1e-4 and names the case and vertex on failure.
void ExpectCorners(const Engine_Quad& quad, const Corner (&expected)[4], const char* what)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad.v[i].x, expected[i].x, 1e-4f) << what << ", vertex " << i;
        EXPECT_NEAR(quad.v[i].y, expected[i].y, 1e-4f) << what << ", vertex " << i;
    }
}

// Vertices run top-left, top-right, bottom-right, bottom-left, so vertex 0 carries left/top and
// vertex 2 right/bottom.
void ExpectTexCoords(const Engine_Quad& quad, float left, float top, float right, float bottom)
{
    EXPECT_FLOAT_EQ(quad.v[0].tx, left);
    EXPECT_FLOAT_EQ(quad.v[0].ty, top);
    EXPECT_FLOAT_EQ(quad.v[1].tx, right);
    EXPECT_FLOAT_EQ(quad.v[1].ty, top);
    EXPECT_FLOAT_EQ(quad.v[2].tx, right);
    EXPECT_FLOAT_EQ(quad.v[2].ty, bottom);
    EXPECT_FLOAT_EQ(quad.v[3].tx, left);
    EXPECT_FLOAT_EQ(quad.v[3].ty, bottom);
}

// Textures by name for the name constructor.
std::map<std::string, MemoryTexture*> g_named;
// Unknown names give null, the path the missing-sprite case takes.
pr::Texture* LookUp(const ph::string& name, bool)
{
    auto found = g_named.find(name);
    return found == g_named.end() ? nullptr : found->second;
}

TEST(Sprite, FromTextureRectangle)
{
    MemoryTexture* texture = new MemoryTexture(60, 30, 64, 32);
    // The texture starts with one reference and the sprite takes a second; releasing ours leaves
    // the sprite as the only holder, which keeps the texture alive for the checks below.
    pr::Sprite sprite(texture, 8, 4, 16, 8);
    EXPECT_EQ(texture->GetRefCount(), 2);
    texture->Release();

    const Engine_Quad& quad = sprite.GetRenderQuad();
    EXPECT_EQ(quad.tex, texture->GetHandle());
    EXPECT_EQ(quad.blend, BLEND_ALPHA);
    EXPECT_EQ(quad.tex2, nullptr);
    for (const Engine_Vertex& v : quad.v) {
        EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.col, 0xFFFFFFFFu);
    }
    // Coordinates are pixels over the surface size, not the image size.
    ExpectTexCoords(quad, 8 / 64.0f, 4 / 32.0f, 24 / 64.0f, 12 / 32.0f);
    EXPECT_EQ(sprite.GetWidth(), 16.0f);
    EXPECT_EQ(sprite.GetHeight(), 8.0f);
    EXPECT_EQ(sprite.GetHotX(), 0.0f);
    EXPECT_EQ(sprite.GetHotY(), 0.0f);
}

TEST(Sprite, FromTextureNameTakesTheWholeImage)
{
    pr::SetTextureLookup(LookUp);
    ph::Pointer<MemoryTexture> odd = ph::AdoptReference(new MemoryTexture(33, 20, 64, 32));
    g_named["odd"] = odd.Get();

    // Width and height come from the 33x20 image, while the texture coordinates divide by the
    // 64x32 surface, so the right edge is 33/64.
    pr::Sprite named("odd", false);
    EXPECT_EQ(named.GetTexture(), odd.Get());
    EXPECT_EQ(named.GetWidth(), 33.0f);
    EXPECT_EQ(named.GetHeight(), 20.0f);
    // The hot spot stays on whole pixels for odd sizes.
    EXPECT_EQ(named.GetHotX(), 16.0f);
    // Half of 20 is 10, and half of 33 gives 16 rather than 16.5.
    EXPECT_EQ(named.GetHotY(), 10.0f);
    ExpectTexCoords(named.GetRenderQuad(), 0, 0, 33 / 64.0f, 20 / 32.0f);

    // A name the lookup doesn't know gives a 1x1 sprite with no texture, and hit tests on it
    // return false.
    pr::Sprite missing("nothing here", false);
    EXPECT_EQ(missing.GetTexture(), nullptr);
    EXPECT_EQ(missing.GetRenderQuad().tex, nullptr);
    EXPECT_EQ(missing.GetWidth(), 1.0f);
    EXPECT_EQ(missing.GetHeight(), 1.0f);
    EXPECT_EQ(missing.GetHotX(), 0.0f);
    EXPECT_FALSE(missing.TestPoint(0, 0));

    // Clearing the map and the lookup keeps later tests from seeing this texture.
    g_named.clear();
    pr::SetTextureLookup(nullptr);
}

TEST(Sprite, VertexPositionsFollowTheHotSpot)
{
    // No texture is needed to check positions: the 20x10 frame with hot spot (5,4) drawn at
    // (100,50) puts the top-left corner at (95,46).
    pr::Sprite sprite(nullptr, 0, 0, 20, 10);
    sprite.SetHotSpot(5, 4);

    sprite.Render(100, 50);
    ExpectCorners(sprite.GetRenderQuad(), {{95, 46}, {115, 46}, {115, 56}, {95, 56}}, "Render");

    // Stretched draws ignore the hot spot and use the given corners.
    sprite.RenderStretched(1, 2, 31, 42);
    ExpectCorners(sprite.GetRenderQuad(), {{1, 2}, {31, 2}, {31, 42}, {1, 42}}, "RenderStretched");

    struct TransformCase {
        const char* what;
        float rotation, hscale, vscale;
        Corner corners[4];
    };
    const float halfPi = 1.57079632679f;
    // Offsets from the hot spot are scaled, then rotated: scaling (-5,-4) by 2 and 3 gives
    // (-10,-12), so (90,38); a vscale of 0 uses hscale for both axes, so (-10,-8) and (90,42); a
    // quarter turn takes (-5,-4) to (4,-5), so (104,45).
    const TransformCase cases[] = {
        {"unrotated, unscaled", 0, 1, 1, {{95, 46}, {115, 46}, {115, 56}, {95, 56}}},
        {"scaled about the hot spot", 0, 2, 3, {{90, 38}, {130, 38}, {130, 68}, {90, 68}}},
        {"vscale 0 takes hscale", 0, 2, 0, {{90, 42}, {130, 42}, {130, 62}, {90, 62}}},
        // A quarter turn clockwise on screen: (a, b) -> (-b, a).
        {"quarter turn", halfPi, 1, 1, {{104, 45}, {104, 65}, {94, 65}, {94, 45}}},
    };
    for (const TransformCase& c : cases) {
        sprite.RenderTransformed(100, 50, c.rotation, c.hscale, c.vscale);
        ExpectCorners(sprite.GetRenderQuad(), c.corners, c.what);
    }

    Engine_Quad local;
    sprite.Render(100, 50);
    sprite.GetQuad(&local);
    ExpectCorners(local, {{95, 46}, {20, 46}, {20, 10}, {95, 10}}, "GetQuad");
}

TEST(Sprite, ColoursAsNumbersAndText)
{
    pr::Sprite sprite(nullptr, 0, 0, 4, 4);
    // A new sprite is opaque white.
    EXPECT_EQ(sprite.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(sprite.GetColorStr(), "FFFFFFFF");

    const struct {
        const char* text;
        uint32_t color;
        const char* back;
    } cases[] = {
        {"FF00FF00", 0xFF00FF00u, "FF00FF00"},
        {"0000ff00", 0x0000FF00u, "0000FF00"},
        {"  80123456", 0x80123456u, "80123456"},
        {"abc", 0xABCu, "00000ABC"},
        {"not hex", 0u, "00000000"},
        {"", 0u, "00000000"},
    };
    // Leading spaces are skipped, short text reads as a smaller number that comes back padded to
    // eight digits, and text that is not hex or is empty gives 0; every case also sets all four
    // vertex colours.
    for (const auto& c : cases) {
        sprite.SetColor(c.text);
        EXPECT_EQ(sprite.GetColor(), c.color) << c.text;
        EXPECT_EQ(sprite.GetColorStr(), c.back) << c.text;
        for (const Engine_Vertex& v : sprite.GetRenderQuad().v)
            EXPECT_EQ(v.col, c.color) << c.text;
    }
}

TEST(Sprite, AlphaDrawsLeaveTheColourAsItWas)
{
    pr::Sprite sprite(nullptr, 0, 0, 4, 4);
    sprite.SetColor("FF336699");
    // An alpha draw changes the colour only for that draw, so the stored colour stays 0xFF336699.
    sprite.RenderWithAlpha(0, 0, 0.5f);
    EXPECT_EQ(sprite.GetColor(), 0xFF336699u);

    // What the draw used is seen by a sprite whose vertex colours differ:
    // afterwards all four take vertex 0's colour.
    sprite.SetVertexColors(0x80102030u);
    sprite.RenderStretchedWithAlpha(0, 0, 1, 1, 0.25f);
    for (const Engine_Vertex& v : sprite.GetRenderQuad().v)
        EXPECT_EQ(v.col, 0x80102030u);
}

TEST(Sprite, SetTextureKeepsTheSamePixelArea)
{
    ph::Pointer<MemoryTexture> small = ph::AdoptReference(new MemoryTexture(64, 64, 64, 64));
    ph::Pointer<MemoryTexture> wide = ph::AdoptReference(new MemoryTexture(128, 64, 128, 64));
    // The rectangle 16,8,32,16 on a 64x64 surface spans 16/64=0.25 to 48/64=0.75 across and
    // 8/64=0.125 to 24/64=0.375 down.
    pr::Sprite sprite(small.Get(), 16, 8, 32, 16);
    ExpectTexCoords(sprite.GetRenderQuad(), 0.25f, 0.125f, 0.75f, 0.375f);

    // The pixel rectangle is kept and recomputed over 128x64, so 16/128=0.125 and 48/128=0.375;
    // the old texture's reference is given back, so small drops to 1 and wide rises to 2.
    sprite.SetTexture(wide.Get());
    EXPECT_EQ(sprite.GetRenderQuad().tex, wide->GetHandle());
    ExpectTexCoords(sprite.GetRenderQuad(), 0.125f, 0.125f, 0.375f, 0.375f);
    EXPECT_EQ(small->GetRefCount(), 1);
    EXPECT_EQ(wide->GetRefCount(), 2);

    // With no texture the coordinates are the raw pixel edges 16, 8, 48 and 24.
    sprite.SetTexture(nullptr);
    EXPECT_EQ(sprite.GetRenderQuad().tex, nullptr);
    ExpectTexCoords(sprite.GetRenderQuad(), 16, 8, 48, 24);
    EXPECT_EQ(wide->GetRefCount(), 1);
}

TEST(Sprite, TestPointReadsTheFramesPixel)
{
    // Every pixel starts at 0, fully transparent; only the pixels set below are visible.
    ph::Pointer<MemoryTexture> texture = ph::AdoptReference(new MemoryTexture(64, 64, 64, 64, 0));
    texture->Pixel(10, 20) = 0x01000000u; // the faintest visible alpha
    texture->Pixel(63, 20) = 0xFF000000u;
    pr::Sprite sprite(texture.Get(), 10, 20, 8, 8);

    // Point (0,0) reads pixel (10,20), the frame's top-left corner on the surface, whose alpha
    // byte is nonzero.
    EXPECT_TRUE(sprite.TestPoint(0, 0));
    EXPECT_EQ(texture->lastTested.x, 10);
    EXPECT_EQ(texture->lastTested.y, 20);
    EXPECT_FALSE(sprite.TestPoint(1, 0)); // transparent
    // Fractions round down: (0.9,0.9) still reads the opaque pixel (10,20), and rounding to
    // nearest would have read a transparent one.
    EXPECT_TRUE(sprite.TestPoint(0.9f, 0.9f));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, y;
    } outside[] = {{8, 0}, {0, 8}, {-0.5f, 0}, {0, -0.01f}, {nan, 0}, {0, nan}, {inf, 0}, {-inf, 0}};
    // Making the frame's first pixel fully opaque means any point that wrongly reached the texture
    // near (0,0) would show as a hit.
    texture->Pixel(10, 20) = 0xFFFFFFFFu;
    for (const auto& p : outside) {
        texture->lastTested = {-1, -1};
        EXPECT_FALSE(sprite.TestPoint(p.x, p.y)) << p.x << ", " << p.y;
        EXPECT_EQ(texture->lastTested.x, -1) << "the texture was read for " << p.x << ", " << p.y;
    }
}

TEST(Sprite, TestPointWrapsRectanglesPastTheSurfaceAndRejectsNegativeOnes)
{
    ph::Pointer<MemoryTexture> texture = ph::AdoptReference(new MemoryTexture(64, 64, 64, 64, 0));
    texture->Pixel(2, 5) = 0xFF000000u;
    // A rectangle reaching past the right edge reads the left edge again.
    pr::Sprite past(texture.Get(), 60, 5, 8, 8);
    // From frame x 60, point x 6 gives column 66, which wraps to 66-64 = 2, the opaque pixel, on
    // row 5+0 = 5.
    EXPECT_TRUE(past.TestPoint(6, 0));
    EXPECT_EQ(texture->lastTested.x, 2);
    EXPECT_EQ(texture->lastTested.y, 5);

    // A rectangle left of the surface never reaches the texture.
    pr::Sprite before(texture.Get(), -4, 5, 8, 8);
    texture->lastTested = {-1, -1};
    // From frame x -4, point x 1 gives column -3, which is rejected without a read rather than
    // wrapped.
    EXPECT_FALSE(before.TestPoint(1, 0));
    EXPECT_EQ(texture->lastTested.x, -1);

    // A rectangle many surfaces away is wrapped back too.
    pr::Sprite far(texture.Get(), 64.0f * 1000.0f + 2.0f, 5, 8, 8);
    // Column 64*1000+2 wraps to 2, so point (0,0) hits the opaque pixel (2,5).
    EXPECT_TRUE(far.TestPoint(0, 0));
}

TEST(Sprite, HoldsAnEngineReferenceForItsLife)
{
    Engine* engine = Engine_Create();
    pr::Sprite* sprite = new pr::Sprite(nullptr, 0, 0, 1, 1);
    // After the caller's reference is released, the sprite keeps the engine alive; the instance
    // disappears only when the sprite's release drops the last reference.
    engine->Release();
    EXPECT_NE(Engine_Impl::Instance(), nullptr);
    sprite->Release();
    EXPECT_EQ(Engine_Impl::Instance(), nullptr);
}

} // namespace

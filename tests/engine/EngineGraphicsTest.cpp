// The engine's drawing through the OpenGL device, headless (SDL offscreen
// over EGL), checked by reading the back buffer's pixels.
#include "../foundation/FileTestSupport.h"
#include "EngineFixture.h"
#include "QuadMaker.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The back buffer is expected to be exactly this size: Read asserts it, and At indexes the pixel
// vector with kWidth as the row length.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Opaque black is the default clear colour; At drops the alpha byte, so untouched pixels read as
// 0.
constexpr uint32_t kBlack = 0xFF000000;

// Counts calls to the restore callback; it is global because callbacks are plain function
// pointers, and SetUp zeroes it so no count carries over from an earlier test.
int g_restores = 0;
// Installed as ENGINE_GFXRESTOREFUNC by the tests that count device restores; returning true lets
// the restore go ahead.
bool CountRestore()
{
    ++g_restores;
    return true;
}

// Each test starts with a windowed 640 x 480 engine whose device exists, so frames can be drawn
// and read back straight away.
class EngineGraphicsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->System_SetStateInt(ENGINE_SCREENWIDTH, kWidth);
        engine->System_SetStateInt(ENGINE_SCREENHEIGHT, kHeight);
        // Nearest-texel sampling by default keeps texel colours exact; the texture test switches
        // filtering on itself.
        engine->System_SetStateBool(ENGINE_TEXTUREFILTER, false);
        StartWindow(true);
        ASSERT_TRUE(engine->Gfx_HasDevice());
        g_restores = 0;
    }

    // One frame on the screen: cleared, drawn, presented.
    void Frame(const std::function<void()>& draw, uint32_t clear = kBlack)
    {
        // An ASSERT inside a helper only returns from the helper, so a failed BeginScene marks the
        // test failed while the caller goes on.
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr)) << engine->System_GetErrorMessage();
        engine->Gfx_Clear(clear);
        draw();
        engine->Gfx_EndScene();
    }

    // Copies the presented back buffer into pixels; each test calls it after Frame and before any
    // At.
    void Read()
    {
        int width = 0, height = 0;
        // On failure the helper returns before the size checks, leaving pixels as it was.
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
    }

    // The colour at a pixel, without the unused alpha byte.
    uint32_t At(int x, int y) const { return pixels[y * kWidth + x] & 0xFFFFFF; }

    // The quad is passed by address and only used during the call, so a temporary from MakeQuad is
    // enough.
    void Draw(const Engine_Quad& quad) { engine->Gfx_RenderQuad(&quad); }

    // A texture of the given ARGB texels, rows top to bottom.
    Engine_Texture* MakeTexture(int width, int height, const std::vector<uint32_t>& texels)
    {
        // Locks the whole texture (a zero rectangle means all of it), copies the texels and
        // unlocks; texels should hold width * height entries. If the lock fails, the test is
        // marked failed and the texture is still returned.
        Engine_Texture* tex = engine->Texture_Create(width, height);
        EXPECT_NE(tex, nullptr);
        uint32_t* locked = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        EXPECT_NE(locked, nullptr);
        if (locked)
            std::copy(texels.begin(), texels.end(), locked);
        engine->Texture_Unlock(tex);
        return tex;
    }

    // Row-major back-buffer pixels as ARGB words, filled by Read: pixel (x, y) is at y * kWidth +
    // x.
    std::vector<uint32_t> pixels;
};

TEST_F(EngineGraphicsTest, AQuadCoversExactlyItsPixelsInItsVertexColour)
{
    // Untextured quads draw their vertex colour, with and without the
    // colour-adding mode that filled rectangles use.
    Frame([&] {
        // Covers x 10 to 29 and y 20 to 24, the right and bottom edges excluded.
        Draw(MakeQuad(10, 20, 20, 5, 0xFFFF0000));
        Draw(MakeQuad(100, 100, 3, 3, 0xFF00FF00, nullptr, BLEND_ALPHA | BLEND_ADD_COLOR));
    });
    Read();
    for (int y = 20; y < 25; ++y) {
        for (int x = 10; x < 30; ++x)
            ASSERT_EQ(At(x, y), 0xFF0000u) << x << "," << y;
    }
    // Each point is one pixel beyond an edge of the red quad, for example (9, 20) left of it and
    // (29, 25) under its last column.
    const int outside[][2] = {{9, 20}, {30, 20}, {10, 19}, {10, 25}, {29, 25}, {30, 24}};
    for (const auto& p : outside)
        EXPECT_EQ(At(p[0], p[1]), 0u) << p[0] << "," << p[1];
    // The 3 x 3 quad covers 100 to 102, so (103, 102) must stay black.
    EXPECT_EQ(At(100, 100), 0x00FF00u);
    EXPECT_EQ(At(102, 102), 0x00FF00u);
    EXPECT_EQ(At(103, 102), 0u);
}

TEST_F(EngineGraphicsTest, ClippingStopsAtExactPixelEdges)
{
    struct Case {
        int x, y, w, h;
        // Expected results: (-10, 0, 30, 5) clips to x 0..20, since -10 + 30 = 20; (630, 470, 40,
        // 40) stops at the screen edge; all zeros means no clipping.
        int left, top, right, bottom; // the pixels drawn, right and bottom excluded
    };
    const Case cases[] = {
        {100, 50, 20, 10, 100, 50, 120, 60},
        {-10, 0, 30, 5, 0, 0, 20, 5},
        {630, 470, 40, 40, 630, 470, 640, 480},
        {0, 0, 0, 0, 0, 0, kWidth, kHeight},
    };
    for (const Case& c : cases) {
        Frame([&] {
            engine->Gfx_SetClipping(c.x, c.y, c.w, c.h);
            Draw(MakeQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF));
            // Clipping is reset inside each frame so the next case and the frames after the loop
            // start unclipped.
            engine->Gfx_SetClipping(0, 0, 0, 0);
        });
        Read();
        // Only the pixels on and just outside each edge are checked; neighbours that fall off
        // screen are skipped.
        for (int y : {c.top - 1, c.top, c.bottom - 1, c.bottom}) {
            for (int x : {c.left - 1, c.left, c.right - 1, c.right}) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                EXPECT_EQ(At(x, y), inside ? 0xFFFFFFu : 0u)
                    << "clip " << c.x << "," << c.y << "," << c.w << "," << c.h << " at " << x
                    << "," << y;
            }
        }
    }

    // Cut down to nothing: neither clearing nor drawing touches the screen
    // until the clipping is reset.
    Frame([&] { Draw(MakeQuad(0, 0, 50, 50, 0xFF0000FF)); });
    // Clears the whole screen blue, giving a known colour to check the fully clipped frame
    // against.
    Frame([&] {}, 0xFF0000FF);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    // x 700 lies wholly right of the 640-pixel screen, so the clip area is empty.
    engine->Gfx_SetClipping(700, 0, 50, 50);
    engine->Gfx_Clear(0xFFFFFFFF);
    Draw(MakeQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF));
    engine->Gfx_EndScene();
    Read();
    // Blue from the earlier clear survives, proving that neither the white clear nor the white
    // quad was written.
    EXPECT_EQ(At(0, 0), 0x0000FFu);
    EXPECT_EQ(At(639, 479), 0x0000FFu);
    engine->Gfx_SetClipping(0, 0, 0, 0);
    Frame([&] { Draw(MakeQuad(0, 0, 1, 1, 0xFFFFFFFF)); });
    Read();
    // Once clipping is reset, a single pixel drawn at the origin reaches the screen again.
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
}

TEST_F(EngineGraphicsTest, BlendingIsWithinOneOfTheExactMix)
{
    struct Case {
        int32_t blend;
        uint32_t background, color;
        uint32_t expected;
    };
    // The reference mix works on blue, green and red in turn (shifts 0, 8 and 16), clamps to 255
    // and rounds. For the first case's red channel: 255 * 128/255 + 32 * 127/255 ≈ 143.9, which
    // gives 144.
    auto mix = [](uint32_t dst, uint32_t src, double alpha, bool additive) {
        uint32_t result = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const double d = (dst >> shift) & 0xFF;
            const double s = (src >> shift) & 0xFF;
            double value = additive ? s * alpha + d : s * alpha + d * (1.0 - alpha);
            value = value > 255.0 ? 255.0 : value;
            result |= static_cast<uint32_t>(value + 0.5) << shift;
        }
        return result;
    };
    // A blend of 0 is expected to add. The custom one-plus-one case adds channel by channel:
    // 0x102030 + 0x405060 = 0x507090. Its alpha of 0x01 is nonzero, so it passes the alpha test.
    const Case cases[] = {
        {BLEND_ALPHA, 0xFF204060, 0x80FF8000, mix(0x204060, 0xFF8000, 128 / 255.0, false)},
        {BLEND_ALPHA, 0xFFFFFFFF, 0x40000000, mix(0xFFFFFF, 0x000000, 64 / 255.0, false)},
        {0, 0xFF204060, 0x80FF8000, mix(0x204060, 0xFF8000, 128 / 255.0, true)},
        {BLEND_CUSTOM | BLEND_SRC_ONE | BLEND_DST_ONE, 0xFF102030, 0x01405060, 0x507090},
    };
    for (const Case& c : cases) {
        Frame([&] { Draw(MakeQuad(5, 5, 4, 4, c.color, nullptr, c.blend)); }, c.background);
        Read();
        const uint32_t got = At(6, 6);
        // Each channel may differ by one from the reference, allowing for the device's rounding.
        for (int shift = 0; shift <= 16; shift += 8) {
            const int g = (got >> shift) & 0xFF;
            const int e = (c.expected >> shift) & 0xFF;
            EXPECT_NEAR(g, e, 1) << std::hex << "blend " << c.blend << " colour " << c.color
                                 << " got " << got << " expected " << c.expected;
        }
    }

    // Alpha 0 fails the alpha test: nothing is written, whatever the blend.
    Frame([&] {
        // Source-one, destination-zero would write white if anything were drawn, so a black pixel
        // shows the quad was rejected outright.
        Draw(MakeQuad(5, 5, 4, 4, 0x00FFFFFF, nullptr, BLEND_CUSTOM | BLEND_SRC_ONE |
                                                          BLEND_DST_ZERO));
    });
    Read();
    EXPECT_EQ(At(6, 6), 0u);
}

TEST_F(EngineGraphicsTest, ATextureDrawnOneToOneMapsTexelToPixel)
{
    // Every texel is distinct: red is i * 16, green is 255 - i * 16 and blue is i * 7, so texel 5
    // is 0xFF50AF23.
    std::vector<uint32_t> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 16) << 16 |
                    static_cast<uint32_t>(255 - i * 16) << 8 | static_cast<uint32_t>(i * 7);
    Engine_Texture* tex = MakeTexture(4, 4, texels);
    // Point and linear sampling alike: texel centres fall on pixel centres.
    for (bool filter : {false, true}) {
        engine->System_SetStateBool(ENGINE_TEXTUREFILTER, filter);
        Frame([&] { Draw(MakeQuad(13, 7, 4, 4, 0xFFFFFFFF, tex)); });
        Read();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(At(13 + x, 7 + y), texels[y * 4 + x] & 0xFFFFFF)
                    << "filter " << filter << " texel " << x << "," << y;
        }
        // These are the pixels just left of and just right of the 4 x 4 block drawn at (13, 7).
        EXPECT_EQ(At(12, 7), 0u);
        EXPECT_EQ(At(17, 10), 0u);
    }

    // The vertex colour multiplies; with the colour-adding mode it adds.
    engine->System_SetStateBool(ENGINE_TEXTUREFILTER, false);
    Frame([&] {
        // A 0x80 vertex colour scales each texel channel by 128/255.
        Draw(MakeQuad(0, 0, 4, 4, 0xFF808080, tex));
        // The adding mode adds 0x10 to blue only.
        Draw(MakeQuad(8, 0, 4, 4, 0xFF000010, tex, BLEND_ALPHA | BLEND_ADD_COLOR));
    });
    Read();
    // Pixel (1, 1) of either quad shows texel (1, 1), which is index 5.
    const uint32_t texel = texels[5] & 0xFFFFFF;
    for (int shift = 0; shift <= 16; shift += 8)
        EXPECT_NEAR(static_cast<int>((At(1, 1) >> shift) & 0xFF),
                    static_cast<int>(((texel >> shift) & 0xFF) * 128 / 255.0 + 0.5), 1);
    // Texel 5's blue of 0x23 plus 0x10 gives 0x33 with no carry, so plain addition on the packed
    // value is exact.
    EXPECT_EQ(At(9, 1), texel + 0x10);
}

TEST_F(EngineGraphicsTest, TheSecondTextureMultipliesAtItsOwnCoordinates)
{
    Engine_Texture* white = MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    const std::vector<uint32_t> pattern = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    // A 4 x 1 stripe stretched over the 4-pixel-wide quad gives one stripe colour per column, on
    // every row.
    Engine_Texture* stripes = MakeTexture(4, 1, pattern);
    Engine_Quad quad = MakeQuad(20, 20, 4, 4, 0xFFFFFFFF, white);
    // The white first texture leaves the stripe colours unchanged by the multiply.
    quad.tex2 = stripes;
    Frame([&] { Draw(quad); });
    Read();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(20 + x, 22), pattern[x] & 0xFFFFFF) << x;

    // The offset is subtracted: a quarter moves the stripes one texel to the
    // right, and the left edge is clamped.
    quad.offset2x = 0.25f;
    Frame([&] { Draw(quad); });
    Read();
    // Pixel x samples stripe x - 1; pixel 0 would sample -1 and is clamped to stripe 0.
    const uint32_t shifted[] = {pattern[0], pattern[0], pattern[1], pattern[2]};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(20 + x, 22), shifted[x] & 0xFFFFFF) << x;
}

TEST_F(EngineGraphicsTest, TextureLocksRoundTripAndStayInsideTheSurface)
{
    // The texture has 8 x 4 = 32 texels, stored with rows 8 texels apart.
    Engine_Texture* tex = engine->Texture_Create(8, 4);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(engine->Texture_GetWidth(tex, false), 8);
    EXPECT_EQ(engine->Texture_GetHeight(tex, false), 4);
    EXPECT_EQ(engine->Texture_GetWidth(tex, true), 0); // not loaded: not listed

    uint32_t* all = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
    ASSERT_NE(all, nullptr);
    // Alpha is i + 1 and the low byte is i, so every texel differs; texel 31 is 0x20000000 + 31.
    for (uint32_t i = 0; i < 32; ++i)
        all[i] = 0x01000000u * (i + 1) + i;
    // A locked texture cannot be locked again.
    EXPECT_EQ(engine->Texture_Lock(tex, true, 0, 0, 0, 0), nullptr);
    engine->Texture_Unlock(tex);

    // A rectangle: the pointer addresses its first pixel, rows 8 pixels apart.
    uint32_t* part = engine->Texture_Lock(tex, true, 2, 1, 3, 2);
    ASSERT_NE(part, nullptr);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const uint32_t i = (1 + y) * 8 + 2 + x;
            EXPECT_EQ(part[y * 8 + x], 0x01000000u * (i + 1) + i) << x << "," << y;
        }
    }
    engine->Texture_Unlock(tex);

    // Writing through a rectangle reaches what is drawn.
    uint32_t* one = engine->Texture_Lock(tex, false, 3, 2, 1, 1);
    ASSERT_NE(one, nullptr);
    one[0] = 0xFF0A0B0C;
    engine->Texture_Unlock(tex);
    // Source-one, destination-zero copies texels to the screen without letting their varied alpha
    // blend.
    Frame([&] { Draw(MakeQuad(0, 0, 8, 4, 0xFFFFFFFF, tex, BLEND_CUSTOM | BLEND_SRC_ONE |
                                                               BLEND_DST_ZERO)); });
    Read();
    EXPECT_EQ(At(3, 2), 0x0A0B0Cu);
    // Texel 18 is 0x13000012, which leaves 0x000012 once alpha is dropped.
    EXPECT_EQ(At(2, 2), 0x000012u); // texel 18
    const uint32_t* whole = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
    ASSERT_NE(whole, nullptr);
    // A read-only lock of the whole texture sees the value written through the one-texel
    // rectangle.
    EXPECT_EQ(whole[2 * 8 + 3], 0xFF0A0B0Cu);
    EXPECT_EQ(whole[31], 0x20000000u + 31);
    engine->Texture_Unlock(tex);

    struct Outside {
        int left, top, width, height;
    };
    // Every rectangle is refused: one runs past the width (6 + 4 > 8), one past the height (3 + 2
    // > 4), one starts at -1, one has a negative width, one starts beyond the last column, and
    // left + width would overflow int.
    for (const Outside& o : {Outside{6, 0, 4, 1}, Outside{0, 3, 1, 2}, Outside{-1, 0, 2, 2},
                             Outside{0, 0, -3, 2}, Outside{9, 0, 1, 1},
                             Outside{2147483647, 0, 2, 1}}) {
        EXPECT_EQ(engine->Texture_Lock(tex, true, o.left, o.top, o.width, o.height), nullptr)
            << o.left << "," << o.top << "," << o.width << "," << o.height;
        EXPECT_STREQ(engine->System_GetErrorMessage(), "Can't lock texture");
    }
    engine->Texture_Free(tex);
}

TEST_F(EngineGraphicsTest, PicturesLoadFromMemoryAtTheirOwnSize)
{
    // A 3 x 2 RGBA picture written as PNG.
    const unsigned char rgba[] = {255, 0,   0,   255, 0,   255, 0,   128, 0,   0,   255, 0,
                                  10,  20,  30,  255, 40,  50,  60,  255, 70,  80,  90,  1};
    std::string png;
    // The writer calls back with pieces of the PNG; each piece is appended to the string passed as
    // context, with rows 12 bytes apart (3 pixels of 4 bytes).
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &png, 3, 2, 4, rgba, 12);
    ASSERT_FALSE(png.empty());

    // With and without mipmaps, the picture keeps its 3 x 2 size, and the texture width reported
    // without the loaded-size flag is also 3.
    for (bool mipmap : {false, true}) {
        Engine_Texture* tex =
            engine->Texture_Load(png.data(), static_cast<uint32_t>(png.size()), mipmap);
        ASSERT_NE(tex, nullptr) << engine->System_GetErrorMessage();
        EXPECT_EQ(engine->Texture_GetWidth(tex, true), 3);
        EXPECT_EQ(engine->Texture_GetHeight(tex, true), 2);
        EXPECT_EQ(engine->Texture_GetWidth(tex, false), 3);
        const uint32_t* texels = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
        ASSERT_NE(texels, nullptr);
        // Texel i is compared with RGBA pixel i repacked as alpha, red, green, blue, so the locked
        // rows are 3 texels apart.
        for (int i = 0; i < 6; ++i) {
            const unsigned char* p = rgba + i * 4;
            const uint32_t argb = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 |
                                  uint32_t(p[1]) << 8 | p[2];
            EXPECT_EQ(texels[i], argb) << i;
        }
        engine->Texture_Unlock(tex);
        engine->Texture_Free(tex);
    }

    const char junk[] = "not a picture at all";
    EXPECT_EQ(engine->Texture_Load(junk, sizeof(junk), false), nullptr);
    EXPECT_STREQ(engine->System_GetErrorMessage(), "Can't create texture");
    // The first 20 bytes of a valid PNG must also be refused.
    EXPECT_EQ(engine->Texture_Load(png.data(), 20, false), nullptr); // cut short
}

TEST_F(EngineGraphicsTest, RenderTargetsKeepTheirTopRowAtTheTop)
{
    // A 32 x 16 target; its texture is checked to be 32 wide.
    Engine_Target* target = engine->Target_Create(32, 16, true);
    ASSERT_NE(target, nullptr);
    Engine_Texture* tex = engine->Target_GetTexture(target);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(engine->Texture_GetWidth(tex, false), 32);

    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFF0000FF);
    // A red band over the target's top 4 rows, on a blue clear.
    Draw(MakeQuad(0, 0, 32, 4, 0xFFFF0000));
    engine->Gfx_EndScene();

    Frame([&] { Draw(MakeQuad(50, 60, 32, 16, 0xFFFFFFFF, tex)); });
    Read();
    // Drawn at (50, 60), rows 60 to 63 must be red and rows 64 to 75 blue; a flipped target would
    // swap the two bands.
    EXPECT_EQ(At(50, 60), 0xFF0000u);
    EXPECT_EQ(At(81, 63), 0xFF0000u);
    EXPECT_EQ(At(50, 64), 0x0000FFu);
    EXPECT_EQ(At(81, 75), 0x0000FFu);
    EXPECT_EQ(At(50, 76), 0u);

    engine->Target_Free(target);
    // A null target gives no texture.
    EXPECT_EQ(engine->Target_GetTexture(nullptr), nullptr);
}

TEST_F(EngineGraphicsTest, SnapshotsAreWrittenAsBmpFiles)
{
    Frame([&] { Draw(MakeQuad(1, 2, 3, 4, 0xFF10E020)); });
    testfiles::TempFolder dir;
    // The snapshot is written into a temporary folder.
    const std::string named = dir / "named.bmp";
    engine->System_Snapshot(named.c_str());

    // Without a name: the next "shotNNN.bmp" in the program folder.
    engine->System_SetStateString(ENGINE_APPPATH, dir.path().c_str());
    engine->System_Snapshot(nullptr);

    for (const std::string& path : {named, dir / "shot000.bmp"}) {
        int width = 0, height = 0, channels = 0;
        unsigned char* picture = stbi_load(path.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(picture, nullptr) << path;
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        // stbi returns rows top-first with 3 bytes per pixel, so (2, 3) is at (3 * kWidth + 2) *
        // 3, inside the quad spanning x 1 to 3 and y 2 to 5. The bytes are red, green, blue: 0x10,
        // 0xE0, 0x20.
        const unsigned char* inside = picture + (3 * kWidth + 2) * 3;
        EXPECT_EQ(inside[0], 0x10);
        EXPECT_EQ(inside[1], 0xE0);
        EXPECT_EQ(inside[2], 0x20);
        // Pixel (2, 6) is the first row below the quad.
        const unsigned char* outside = picture + (6 * kWidth + 2) * 3;
        EXPECT_EQ(outside[0] | outside[1] | outside[2], 0);
        stbi_image_free(picture);
    }
}

TEST_F(EngineGraphicsTest, ALostDeviceSkipsFramesThenIsRestoredAndDraws)
{
    engine->System_SetStateFunc(ENGINE_GFXRESTOREFUNC, CountRestore);
    Engine_Target* target = engine->Target_Create(16, 16, false);
    ASSERT_NE(target, nullptr);
    // This texture is made before the loss, so the draws below check that it survives the reset.
    Engine_Texture* tex = MakeTexture(2, 1, {0xFF00FF00, 0xFF0000FF});

    // The device reports loss for two scene starts; neither restores it.
    engine->Gfx_GetDevice()->SimulateLoss(2);
    EXPECT_FALSE(engine->Gfx_BeginScene(nullptr));
    EXPECT_FALSE(engine->Gfx_BeginScene(nullptr));
    EXPECT_EQ(g_restores, 0);

    // The next frame resets the device, makes the device objects again and
    // draws; the frames after it draw without another restore.
    for (int frame = 0; frame < 3; ++frame)
        Frame([&] {
            Draw(MakeQuad(0, 0, 8, 8, 0xFFFF0000));
            Draw(MakeQuad(10, 0, 2, 1, 0xFFFFFFFF, tex));
        });
    // Three frames after the loss bring exactly one restore.
    EXPECT_EQ(g_restores, 1);
    Read();
    EXPECT_EQ(At(7, 7), 0xFF0000u);
    // Plain textures keep their pixels across the reset.
    EXPECT_EQ(At(10, 0), 0x00FF00u);
    EXPECT_EQ(At(11, 0), 0x0000FFu);

    // The target's texture was made again and can be drawn into.
    Engine_Texture* after = engine->Target_GetTexture(target);
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    engine->Gfx_Clear(0xFF123456);
    engine->Gfx_EndScene();
    Frame([&] { Draw(MakeQuad(100, 100, 16, 16, 0xFFFFFFFF, after)); });
    Read();
    EXPECT_EQ(At(108, 108), 0x123456u);
}

TEST_F(EngineGraphicsTest, TheWindowedSwitchRestoresTheDeviceAndDrawingGoesOn)
{
    engine->System_SetStateFunc(ENGINE_GFXRESTOREFUNC, CountRestore);
    // Leaving windowed mode restores the device once and reports 32 bits per pixel.
    engine->System_SetStateBool(ENGINE_WINDOWED, false);
    EXPECT_EQ(g_restores, 1);
    EXPECT_TRUE(engine->System_GetStateHwnd(ENGINE_HWND)->IsFullScreen());
    EXPECT_EQ(engine->System_GetStateInt(ENGINE_SCREENBPP), 32);
    Frame([&] { Draw(MakeQuad(0, 0, 2, 2, 0xFF00FF00)); });
    Read();
    EXPECT_EQ(At(1, 1), 0x00FF00u);

    // Switching during a scene is ignored.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    // The switch comes between BeginScene and EndScene, so it is expected to leave the engine
    // full-screen with no restore.
    engine->System_SetStateBool(ENGINE_WINDOWED, true);
    engine->Gfx_EndScene();
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_WINDOWED));
    engine->System_SetStateBool(ENGINE_WINDOWED, true);
    // Only the switch made outside a scene counts as the second restore.
    EXPECT_EQ(g_restores, 2);
    const platform::WindowRect area =
        engine->System_GetStateHwnd(ENGINE_HWND)->GetClientArea();
    // Back in windowed mode, the client area returns to 640 x 480.
    EXPECT_EQ(area.width, kWidth);
    EXPECT_EQ(area.height, kHeight);
}

// The start-up mode search on a virtual desktop, without a fixture.
class DesktopSize {
public:
    // Sets the environment variable for the virtual desktop size, and removes it when the object
    // goes out of scope so later tests do not see it.
    explicit DesktopSize(const char* size) { setenv("VELLMOOR_DESKTOP_SIZE", size, 1); }
    ~DesktopSize() { unsetenv("VELLMOOR_DESKTOP_SIZE"); }
};

// Uses the plain fixture so each case can set the size and depth before its window is started.
TEST_F(EngineFixture, ASizeNoModeHasTakesTheNearestMode)
{
    DesktopSize desktop("1024x768");
    struct Case {
        bool windowed;
        int width, height, bpp;
        int expectedWidth, expectedHeight, expectedBpp;
    };
    // The 1000 x 700 cases, windowed or full-screen, are expected to become 1024 x 768, the
    // desktop's size; 800 x 600 at 16 bits full-screen is kept as asked.
    const Case cases[] = {
        {true, 1000, 700, 32, 1024, 768, 32},
        {false, 1000, 700, 32, 1024, 768, 32},
        {false, 800, 600, 16, 800, 600, 16},
        {true, 640, 480, 16, 640, 480, 32}, // windowed takes the desktop's depth
    };
    for (const Case& c : cases) {
        // Each case replaces the fixture's engine with a fresh one and attaches the fake clock and
        // messages again; TearDown releases the last one.
        engine->Release();
        engine = static_cast<Engine_Impl*>(Engine_Create());
        engine->System_SetPlatform(&clock, &events);
        engine->System_SetStateInt(ENGINE_SCREENWIDTH, c.width);
        engine->System_SetStateInt(ENGINE_SCREENHEIGHT, c.height);
        engine->System_SetStateInt(ENGINE_SCREENBPP, c.bpp);
        StartWindow(c.windowed);
        EXPECT_EQ(engine->System_GetStateInt(ENGINE_SCREENWIDTH), c.expectedWidth);
        EXPECT_EQ(engine->System_GetStateInt(ENGINE_SCREENHEIGHT), c.expectedHeight);
        EXPECT_EQ(engine->System_GetStateInt(ENGINE_SCREENBPP), c.expectedBpp);
        // The client-area size is checked only for windowed cases.
        if (c.windowed) {
            const platform::WindowRect area =
                engine->System_GetStateHwnd(ENGINE_HWND)->GetClientArea();
            EXPECT_EQ(area.width, c.expectedWidth);
            EXPECT_EQ(area.height, c.expectedHeight);
        }
    }
}

} // namespace

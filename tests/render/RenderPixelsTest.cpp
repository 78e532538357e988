// Sprites, animations, filled rectangles, clipping and textures drawn through
// the engine's real OpenGL device, headless, checked by reading the back
// buffer.
#include "render/Animation.h"
#include "render/EngineRenderer.h"
#include "render/FillRect.h"
#include "render/RenderContext.h"
#include "render/Sprite.h"
#include "render/VideoTexture.h"

#include "foundation/FileSystem.h"
#include "platform/GraphicsDevice.h"
#include "tests/engine/EngineFixture.h"
#include "tests/foundation/FileTestSupport.h"
#include "tests/render/MemoryTexture.h"
#include "tests/support/DdsFiles.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Frame requires the read-back buffer to have exactly these dimensions, which At relies on for its
// indexing.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
// Zero alpha: the tests expect such texels to leave the black clear colour showing.
constexpr uint32_t kClear = 0x00000000u;

// ARGB texels (rows top to bottom) as RGBA bytes for the image writers.
std::vector<uint8_t> ToRgba(const std::vector<uint32_t>& texels)
{
    // Each 0xAARRGGBB word gives the bytes R, G, B, A in that order; for example kRed 0xFFFF0000
    // becomes FF 00 00 FF.
    std::vector<uint8_t> bytes;
    for (uint32_t t : texels) {
        bytes.push_back(uint8_t(t >> 16));
        bytes.push_back(uint8_t(t >> 8));
        bytes.push_back(uint8_t(t));
        bytes.push_back(uint8_t(t >> 24));
    }
    return bytes;
}

class RenderPixels : public EngineFixture {
protected:
    // The window and its device must exist before the renderer and context are made, and the base
    // path moves to the test folder so that Load finds the files written there.
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->System_SetStateInt(ENGINE_SCREENWIDTH, kWidth);
        engine->System_SetStateInt(ENGINE_SCREENHEIGHT, kHeight);
        // Without filtering each screen pixel takes a single texel, so colours can be compared
        // exactly up to an edge.
        engine->System_SetStateBool(ENGINE_TEXTUREFILTER, false);
        StartWindow(true);
        ASSERT_TRUE(engine->Gfx_HasDevice());
        oldBase_ = ph::FileSystem::Instance()->GetBasePath();
        ph::FileSystem::Instance()->SetBasePath(folder_.path());
        renderer_ = new pr::EngineRenderer();
        context_ = new pr::RenderContext();
    }

    void TearDown() override
    {
        // The context and the renderer are given up before the fixture's teardown checks that the
        // engine ends.
        delete context_;
        if (renderer_)
            renderer_->Release();
        ph::FileSystem::Instance()->SetBasePath(oldBase_);
        // Every texture and sprite of the test is gone by now: a leaked one
        // would keep an engine reference, and the fixture checks that the
        // engine ends.
        EngineFixture::TearDown();
    }

    // Writes a PNG of ARGB texels into the test's folder.
    void WritePng(const std::string& name, int width, int height,
                  const std::vector<uint32_t>& texels)
    {
        const std::vector<uint8_t> rgba = ToRgba(texels);
        ASSERT_NE(stbi_write_png((folder_ / name).c_str(), width, height, 4, rgba.data(),
                                 width * 4),
                  0);
    }

    ph::Pointer<pr::Texture> Load(const std::string& name)
    {
        // Names are relative to the test folder made the base path in SetUp; a failed load gives a
        // null pointer.
        return renderer_->CreateTextureFromFile(name, false, false);
    }

    // One frame through the render context.
    void Frame(const std::function<void()>& draw)
    {
        // The engine's error message explains a frame that cannot begin, and the size checks below
        // keep At inside the buffer.
        ASSERT_TRUE(context_->BeginFrame()) << engine->System_GetErrorMessage();
        draw();
        context_->EndFrame();
        int width = 0, height = 0;
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels_, width, height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
    }

    // The colour at a pixel, without the back buffer's unused alpha byte.
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * kWidth + size_t(x)] & 0xFFFFFFu; }

    // Every pixel of the rectangle has the colour.
    void ExpectArea(int left, int top, int width, int height, uint32_t color, const char* what)
    {
        // Stops at the first wrong pixel, so one bad area adds a single failure; the colour's
        // alpha byte is masked to match At.
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (At(x, y) != (color & 0xFFFFFFu)) {
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex
                                  << At(x, y) << ", not " << (color & 0xFFFFFFu);
                    return;
                }
    }

    testfiles::TempFolder folder_;
    std::string oldBase_;
    pr::Renderer* renderer_ = nullptr;
    pr::RenderContext* context_ = nullptr;
    std::vector<uint32_t> pixels_;
};

// A 4 x 4 picture of four 2 x 2 quarters: red, green / blue, transparent.
std::vector<uint32_t> Quarters()
{
    // Row-major with index y * 4 + x: texel (3, 0) is green, (0, 3) blue and (3, 3) transparent.
    std::vector<uint32_t> texels(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            texels[y * 4 + x] = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kClear);
    return texels;
}

TEST_F(RenderPixels, SpriteFromPngIsDrawnPixelForPixelAtItsHotSpot)
{
    WritePng("quarters.png", 4, 4, Quarters());
    ph::Pointer<pr::Texture> texture = Load("quarters.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetImageWidth(), 4);
    EXPECT_EQ(texture->GetImageHeight(), 4);
    EXPECT_GE(texture->GetSurfaceWidth(), 4);
    EXPECT_GE(texture->GetSurfaceHeight(), 4);

    // The hot spot (2, 2) is the centre, so rendering at (102, 52) puts the top-left corner at
    // (100, 50), as the area checks below assume.
    ph::Pointer<pr::Sprite> sprite = ph::AdoptReference(new pr::Sprite(texture.Get(), 0, 0, 4, 4));
    sprite->SetHotSpot(2, 2);
    Frame([&] { sprite->Render(102, 52); });
    ExpectArea(100, 50, 2, 2, kRed, "top left");
    ExpectArea(102, 50, 2, 2, kGreen, "top right");
    ExpectArea(100, 52, 2, 2, kBlue, "bottom left");
    ExpectArea(102, 52, 2, 2, 0xFF000000u, "transparent quarter over the clear colour");
    ExpectArea(99, 50, 1, 4, 0xFF000000u, "left of the sprite");
    ExpectArea(100, 54, 4, 1, 0xFF000000u, "below the sprite");

    // Scaled by 2 about the hot spot and stretched: the same picture, larger.
    Frame([&] {
        // Scale 2 about the hot spot: the 8 x 8 result spans x 198 to 206 and y 48 to 56.
        sprite->RenderTransformed(202, 52, 0, 2);
        // Corners (300, 300) to (308, 304) stretch each 2 x 2 quarter to 4 x 2.
        sprite->RenderStretched(300, 300, 308, 304);
    });
    ExpectArea(198, 48, 4, 4, kRed, "scaled top left");
    ExpectArea(202, 48, 4, 4, kGreen, "scaled top right");
    ExpectArea(198, 52, 4, 4, kBlue, "scaled bottom left");
    ExpectArea(300, 300, 4, 2, kRed, "stretched top left");
    ExpectArea(304, 302, 4, 2, 0xFF000000u, "stretched transparent quarter");

    // The pixel test reads the same texture.
    EXPECT_TRUE(sprite->TestPoint(0, 0));
    EXPECT_TRUE(sprite->TestPoint(3, 0));
    // Coordinates are the sprite's own: (3, 3) lies in the transparent quarter and (4, 0) is
    // outside the 4 x 4 sprite.
    EXPECT_FALSE(sprite->TestPoint(3, 3));
    EXPECT_FALSE(sprite->TestPoint(4, 0));
}

TEST_F(RenderPixels, DdsTexturesDrawTheirTexels)
{
    using ddsfiles::Format;
    // When mipmaps is set, the bytes go through CreateTextureFromMemory with its chain flag; the
    // other cases load the same bytes from the file.
    struct Case {
        const char* what;
        Format format;
        int levels;
        bool mipmaps;
    } cases[] = {
        {"A8R8G8B8", Format::Argb32, 1, false},
        {"DXT1", Format::Dxt1, 1, false},
        {"DXT1 with transparent texels", Format::Dxt1Alpha, 1, false},
        {"DXT5", Format::Dxt5, 1, false},
        {"DXT1 with mip levels", Format::Dxt1, 4, false},
        {"DXT5 with mip levels, loaded with a chain", Format::Dxt5, 4, true},
    };
    for (const Case& c : cases) {
        const std::string file = ddsfiles::Picture(c.format, c.levels);
        // Each case writes the file again under the same name before loading it.
        folder_.AddFile("picture.dds", file);
        ph::Pointer<pr::Texture> texture =
            c.mipmaps ? renderer_->CreateTextureFromMemory(file.data(), uint32_t(file.size()), true)
                      : Load("picture.dds");
        ASSERT_TRUE(texture) << c.what;
        EXPECT_EQ(texture->GetImageWidth(), 8) << c.what;
        EXPECT_EQ(texture->GetImageHeight(), 8) << c.what;
        ph::Pointer<pr::Sprite> sprite =
            ph::AdoptReference(new pr::Sprite(texture.Get(), 0, 0, 8, 8));
        Frame([&] { sprite->Render(100, 100); });
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Texels that are not opaque are black here: over the black
                // clear colour they stay black.
                const uint32_t texel = ddsfiles::Expected(c.format, x, y);
                // A texel 0xFF123456 must show as 0x123456; a texel with any other alpha must show
                // as 0.
                const uint32_t shown = texel >> 24 == 0xFF ? texel & 0xFFFFFFu : 0u;
                EXPECT_EQ(At(100 + x, 100 + y), shown) << c.what << " at " << x << ", " << y;
            }
        // The alpha test of sprites reads the decoded texels.
        EXPECT_TRUE(sprite->TestPoint(0, 0)) << c.what;
        // The point test must pass exactly when the marked texel's alpha is non-zero.
        EXPECT_EQ(sprite->TestPoint(ddsfiles::kMarkX, ddsfiles::kMarkY),
                  ddsfiles::Expected(c.format, ddsfiles::kMarkX, ddsfiles::kMarkY) >> 24 != 0)
            << c.what;
    }
}

TEST_F(RenderPixels, AnimationShowsTheFrameOfItsGridCell)
{
    // Four 2 x 2 frames on a 4 x 4 picture, two per row.
    WritePng("frames.png", 4, 4, Quarters());
    ph::Pointer<pr::Texture> texture = Load("frames.png");
    ASSERT_TRUE(texture);
    ph::Pointer<pr::Animation> animation =
        ph::AdoptReference(new pr::Animation(texture.Get(), 4, 10, 0, 0, 2, 2));
    // A hot spot x of 1 is half the 2-pixel frame width, so rendering at (51, 41) places the frame
    // at (50, 40).
    EXPECT_EQ(animation->GetHotX(), 1.0f);

    const uint32_t expected[] = {kRed, kGreen, kBlue};
    // Only frames 0 to 2 are checked: frame 3 is the transparent quarter and would look like the
    // clear colour.
    for (int frame = 0; frame < 3; ++frame) {
        animation->SetFrame(frame);
        Frame([&] { animation->Render(51, 41); });
        ExpectArea(50, 40, 2, 2, expected[frame], "frame");
        ExpectArea(52, 40, 1, 2, 0xFF000000u, "right of the frame");
    }

    // Played: one step of a tenth of a second moves to the next cell.
    animation->SetMode(pr::ANIM_LOOP);
    animation->Play();
    animation->Update(0.1f);
    Frame([&] { animation->Render(51, 41); });
    // Green is frame 1, so after Play and one step the animation shows frame 1, although frame 2
    // was set last.
    ExpectArea(50, 40, 2, 2, kGreen, "after one step");
}

TEST_F(RenderPixels, ColoursAlphaAndFilledRectangles)
{
    WritePng("white.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    ph::Pointer<pr::Texture> texture = Load("white.png");
    ASSERT_TRUE(texture);
    ph::Pointer<pr::Sprite> sprite = ph::AdoptReference(new pr::Sprite(texture.Get(), 0, 0, 2, 2));
    // The string is hex in AARRGGBB order, as GetColor confirms below; it tints the white texture
    // to 0x336699.
    sprite->SetColor("FF336699");

    Frame([&] {
        sprite->Render(10, 10);
        // Alpha 0.5 ends up as 0x7F, so each channel is expected near its value times 127 / 255;
        // for red, 0x33 * 0x7F / 255 is 25.
        sprite->RenderWithAlpha(20, 10, 0.5f);
        sprite->RenderWithAlpha(30, 10, 3.0f); // clamped to fully opaque
        // Width 3 covers x 40 to 42, so x 43 is expected to stay black.
        pr::FillRect(ph::Rect_t<float>(40, 10, 3, 2), 0xFF00FF00u);
        // Red at alpha 0x80 over black is expected to give a red channel near 0x80.
        pr::FillRect(ph::Rect_t<float>(50, 10, 2, 2), 0x80FF0000u);
    });
    EXPECT_EQ(At(10, 10), 0x336699u);
    // Alpha 0x7F over black.
    const uint32_t half = At(21, 11);
    EXPECT_NEAR(int(half >> 16), 0x33 * 0x7F / 255, 1);
    EXPECT_NEAR(int((half >> 8) & 0xFF), 0x66 * 0x7F / 255, 1);
    EXPECT_NEAR(int(half & 0xFF), 0x99 * 0x7F / 255, 1);
    EXPECT_EQ(At(30, 10), 0x336699u);
    EXPECT_EQ(sprite->GetColor(), 0xFF336699u);
    ExpectArea(40, 10, 3, 2, kGreen, "filled rectangle");
    EXPECT_EQ(At(43, 10), 0u);
    EXPECT_NEAR(int(At(50, 10) >> 16), 0x80, 1);
}

TEST_F(RenderPixels, ClipRectanglesAreScaledToTheWindow)
{
    // Scale 2 is applied to the logical clip rectangle, as in ScaleClipRect.
    context_->SetScale(ph::Vector<float>(2.0f, 2.0f));
    Frame([&] {
        // Logical (20, 10) to (30, 15) with a negative width: window pixels
        // (40, 20) to (60, 30).
        context_->SetClipRect(ph::Rect_t<int32_t>(30, 10, -10, 5));
        // The fill covers the whole window, but only the clip rectangle may show yellow.
        pr::FillRect(ph::Rect_t<float>(0, 0, kWidth, kHeight), kYellow);
        context_->ResetClipRect();
        // Drawn after the reset, this fill must appear unclipped.
        pr::FillRect(ph::Rect_t<float>(600, 400, 2, 2), kBlue);
    });
    ExpectArea(40, 20, 20, 10, kYellow, "inside the clip");
    ExpectArea(39, 20, 1, 10, 0xFF000000u, "left of the clip");
    ExpectArea(60, 20, 1, 10, 0xFF000000u, "right of the clip");
    ExpectArea(40, 19, 20, 1, 0xFF000000u, "above the clip");
    ExpectArea(40, 30, 20, 1, 0xFF000000u, "below the clip");
    ExpectArea(600, 400, 2, 2, kBlue, "after the reset");
}

// A frame that cannot begin holds nothing; one that did gives its reference
// back at the end: the engine still ends with the fixture's own reference.
TEST_F(RenderPixels, FramesGiveTheirEngineReferenceBack)
{
    // A scene opened directly through the engine makes the context's BeginFrame fail.
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    EXPECT_FALSE(context_->BeginFrame()); // a scene is already open
    EXPECT_EQ(pr::RenderContext::FrameEngine(), nullptr);
    engine->Gfx_EndScene();

    ASSERT_TRUE(context_->BeginFrame());
    EXPECT_EQ(pr::RenderContext::FrameEngine(), engine);
    EXPECT_FALSE(context_->BeginFrame()); // this frame is still open
    context_->EndFrame();
    EXPECT_EQ(pr::RenderContext::FrameEngine(), nullptr);
    // All three BeginFrame calls count, whether or not they opened a frame.
    EXPECT_EQ(context_->GetFrameNumber(), 3);
}

TEST_F(RenderPixels, TexturesLockInsideTheirSurfaceAndTestAlpha)
{
    WritePng("quarters.png", 4, 4, Quarters());
    ph::Pointer<pr::Texture> texture = Load("quarters.png");
    ASSERT_TRUE(texture);

    // Width 0 locks the whole surface even with a height.
    uint32_t* whole = texture->Lock(ph::Rect_t<int32_t>(1, 1, 0, 3), pr::Texture::kLockReadOnly);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(texture->IsLocked());
    // Offset 3 in the first row is texel (3, 0), green: whole points to the surface's start, not
    // to (1, 1).
    EXPECT_EQ(whole[0], kRed);
    EXPECT_EQ(whole[3], kGreen);
    // An empty rectangle would lock the whole surface, but a second lock fails while the first is
    // held.
    EXPECT_EQ(texture->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadOnly), nullptr)
        << "a second lock";
    texture->Unlock();
    EXPECT_FALSE(texture->IsLocked());

    const int32_t w = texture->GetSurfaceWidth();
    const int32_t h = texture->GetSurfaceHeight();
    // Each rectangle reaches outside the surface or has a negative size; x at the largest int32_t
    // checks that x plus width is not allowed to wrap.
    const ph::Rect_t<int32_t> outside[] = {{-1, 0, 1, 1}, {0, -1, 1, 1},  {w, 0, 1, 1},
                                           {0, h, 1, 1},  {w - 1, 0, 2, 1}, {0, 0, -1, 1},
                                           {2147483647, 0, 1, 1}};
    for (const auto& r : outside) {
        EXPECT_EQ(texture->Lock(r, pr::Texture::kLockReadWrite), nullptr)
            << r.x << "," << r.y << " " << r.width << "x" << r.height;
        // A refused lock leaves the texture unlocked.
        EXPECT_FALSE(texture->IsLocked());
    }

    // An area's pointer addresses its first pixel.
    uint32_t* area = texture->Lock(ph::Rect_t<int32_t>(2, 2, 1, 1), pr::Texture::kLockReadOnly);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(*area, kClear);
    texture->Unlock();

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool opaque = !(x >= 2 && y >= 2);
            // Minimum 0 passes every texel and 256 none, since alpha is at most 255; minimum 1
            // passes only the three opaque quarters.
            EXPECT_TRUE(texture->TestPixelAlpha(ph::Vector<int32_t>(x, y), 0));
            EXPECT_EQ(texture->TestPixelAlpha(ph::Vector<int32_t>(x, y), 1), opaque) << x << "," << y;
            EXPECT_EQ(texture->TestPixelAlpha(ph::Vector<int32_t>(x, y), 256), false);
        }
    // A point off the surface fails even with minimum 0.
    EXPECT_FALSE(texture->TestPixelAlpha(ph::Vector<int32_t>(-1, 0), 0));
    EXPECT_FALSE(texture->TestPixelAlpha(ph::Vector<int32_t>(0, h), 0));
}

TEST_F(RenderPixels, ImageAndSurfaceSizesAndJpegsWithoutAlpha)
{
    // The texels carry alpha 0x80, but a JPEG stores no alpha, so the loaded pixels pass even at
    // minimum 255.
    std::vector<uint32_t> texels(300 * 200, 0x80102030u);
    const std::vector<uint8_t> rgba = ToRgba(texels);
    ASSERT_NE(stbi_write_jpg((folder_ / "photo.jpg").c_str(), 300, 200, 4, rgba.data(), 90), 0);
    ph::Pointer<pr::Texture> photo = Load("photo.jpg");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetImageWidth(), 300);
    EXPECT_EQ(photo->GetImageHeight(), 200);
    EXPECT_GE(photo->GetSurfaceWidth(), 300);
    EXPECT_GE(photo->GetSurfaceHeight(), 200);
    // No alpha channel in the file: opaque everywhere.
    for (int y : {0, 99, 199})
        for (int x : {0, 150, 299})
            EXPECT_TRUE(photo->TestPixelAlpha(ph::Vector<int32_t>(x, y), 255)) << x << "," << y;

    // An empty texture reports the size asked for.
    ph::Pointer<pr::Texture> empty = renderer_->CreateTexture(30, 20);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetImageWidth(), 30);
    EXPECT_EQ(empty->GetImageHeight(), 20);
    EXPECT_GE(empty->GetSurfaceWidth(), 30);
}

TEST_F(RenderPixels, FailedTexturesAreNull)
{
    testfiles::LogCapture log;
    // Verbosity is raised to info while the failures run and set back to error before the lines
    // are counted.
    ph::SetLogVerbosity(ph::kLogInfo);
    folder_.AddFile("broken.png", "not a picture at all");
    folder_.AddFile("empty.png", "");
    const std::string dds = ddsfiles::Picture(ddsfiles::Format::Dxt5);
    // Cutting the last 16 bytes makes the file shorter than its header announces, which gives the
    // DDS reason counted below.
    folder_.AddFile("cut.dds", dds.substr(0, dds.size() - 16));
    EXPECT_FALSE(Load("cut.dds"));
    EXPECT_FALSE(Load("missing.png"));
    EXPECT_FALSE(Load("broken.png"));
    EXPECT_FALSE(Load("empty.png"));
    // Null data, a zero size, a zero width and a negative width must each give a null texture.
    EXPECT_FALSE(renderer_->CreateTextureFromMemory(nullptr, 10, false));
    EXPECT_FALSE(renderer_->CreateTextureFromMemory("abc", 0, false));
    EXPECT_FALSE(renderer_->CreateTexture(0, 10));
    EXPECT_FALSE(renderer_->CreateWhiteTexture(-5, 5));
    ph::SetLogVerbosity(ph::kLogError);
    int creationLines = 0, ddsReasons = 0;
    for (const std::string& line : log.lines()) {
        creationLines += line == "Can't create texture.";
        ddsReasons += line == "Texture not decoded: DDS: file shorter than the levels its header announces";
    }
    // Only a lower bound is checked for the general creation line; the DDS reason must appear
    // exactly once.
    EXPECT_GE(creationLines, 4);
    EXPECT_EQ(ddsReasons, 1) << "the reason a DDS file is refused";
}

TEST_F(RenderPixels, WhiteVideoTextureTakesConvertedFrames)
{
    // A white texture is made as a video texture that can take uploaded frames.
    ph::Pointer<pr::VideoTexture> video = renderer_->CreateWhiteTexture(3, 2);
    ASSERT_TRUE(video);
    uint32_t* white = video->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadOnly);
    ASSERT_NE(white, nullptr);
    // Every texel of the surface starts white, including any columns or rows past the 3 x 2 image.
    for (int i = 0; i < video->GetSurfaceWidth() * video->GetSurfaceHeight(); ++i)
        ASSERT_EQ(white[i], 0xFFFFFFFFu) << i;
    video->Unlock();

    // Black, white and red pixels, as V, U, Y, unused.
    const uint8_t black[4] = {128, 128, 16, 0}, bright[4] = {128, 128, 235, 0},
                  red[4] = {240, 90, 81, 0};
    std::vector<uint8_t> frame;
    // Six pixels, 3 x 2, row by row, four bytes each, 24 bytes in all.
    for (const uint8_t* p : {black, bright, red, red, black, bright})
        frame.insert(frame.end(), p, p + 4);
    video->UploadVideoFrame(frame.data());

    // Locked rows are a surface width apart, so image pixel (x, y) is at y * pitch + x.
    const int32_t pitch = video->GetSurfaceWidth();
    uint32_t* pixels = video->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadOnly);
    ASSERT_NE(pixels, nullptr);
    const uint32_t expected[2][3] = {{0xFF000000u, 0xFFFFFFFFu, 0xFFFF0000u},
                                     {0xFFFF0000u, 0xFF000000u, 0xFFFFFFFFu}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixels[y * pitch + x], expected[y][x]) << x << "," << y;
    video->Unlock();

    // Drawn as a sprite, the uploaded frame reaches the screen.
    ph::Pointer<pr::Sprite> sprite = ph::AdoptReference(new pr::Sprite(video.Get(), 0, 0, 3, 2));
    // At (5, 5), the first row's second pixel lands at x 6 and must be white; its third lands at x
    // 7 and must be red.
    Frame([&] { sprite->Render(5, 5); });
    EXPECT_EQ(At(6, 5), 0xFFFFFFu);
    EXPECT_EQ(At(7, 5), 0xFF0000u);
}

} // namespace

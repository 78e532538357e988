// The texture cache: fonts by name with the system font preloaded, the
// texture half emptied on its own, the texture lookup of sprites, and
// missing names.
#include "render/TextureCache.h"

#include "foundation/Log.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/TextureLookup.h"
#include "render/Texture.h"
#include "render/TextureFiles.h"
#include "tests/foundation/FileTestSupport.h"
#include "tests/render/HeadlessRenderer.h"
#include "tests/render/ScopedProgramFolder.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSourceFolder = std::string(VELLMOOR_SOURCE_DIR) + "/";

class ScopedLogVerbosity {
public:
    explicit ScopedLogVerbosity(int verbosity) : previous_(ph::GetLogVerbosity())
    {
        ph::SetLogVerbosity(verbosity);
    }
    ~ScopedLogVerbosity() { ph::SetLogVerbosity(previous_); }

private:
    int previous_;
};

TEST(TextureCache, PreloadsTheSystemFontAndKeepsFontsByName)
{
    test::ScopedProgramFolder programFolder(kSourceFolder);
    pr::TextureCache cache;
    EXPECT_EQ(pr::TextureCache::Instance(), &cache);

    pr::Font* system = cache.GetFont("SystemFont");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetGlyphCount(), 218);
    EXPECT_EQ(cache.GetFont("SystemFont"), system);
    // Keys are the names as given: the descriptor path is an entry of its
    // own, built from the same file.
    pr::Font* byPath = cache.GetFont("data/fonts/SystemFont.fnt");
    EXPECT_NE(byPath, system);
    EXPECT_EQ(byPath->GetGlyphCount(), 218);
    EXPECT_EQ(cache.GetFont("data/fonts/SystemFont.fnt"), byPath);

    // The texture half goes alone; fonts stay loaded.
    cache.ClearTextures();
    EXPECT_EQ(cache.GetFont("SystemFont"), system);
}

TEST(TextureCache, MissingDescriptorGivesOneEmptyFont)
{
    testfiles::TempFolder folder;
    test::ScopedProgramFolder programFolder(folder.path());
    testfiles::LogCapture log;
    pr::TextureCache cache;
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Font 'data/fonts/SystemFont.fnt' not found."});
    ASSERT_NE(cache.GetFont("SystemFont"), nullptr);
    EXPECT_EQ(cache.GetFont("SystemFont")->GetGlyphCount(), 0);

    pr::Font* missing = cache.GetFont("data/fonts/Nowhere.fnt");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetGlyphCount(), 0);
    EXPECT_EQ(missing->GetStringWidth("text"), 0.0f);
    EXPECT_EQ(cache.GetFont("data/fonts/Nowhere.fnt"), missing);
    // Built once: one line for the system font, one for this name.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(TextureCache, MissingTextureIsTriedAndReportedAtEveryRequest)
{
    testfiles::TempFolder folder;
    test::ScopedProgramFolder programFolder(folder.path());
    pr::TextureCache cache;
    ScopedLogVerbosity verbosity(ph::kLogInfo);
    testfiles::LogCapture log;
    EXPECT_EQ(cache.GetTexture("data/tex/door", false), nullptr);
    EXPECT_EQ(cache.GetTexture("data/tex/door", false), nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Texture not found: data/tex/door",
                                                     "Texture not found: data/tex/door"}));
}

TEST(TextureCache, IsTheTextureLookupWhileItLives)
{
    testfiles::TempFolder folder;
    test::ScopedProgramFolder programFolder(folder.path());
    ScopedLogVerbosity verbosity(ph::kLogInfo);
    {
        pr::TextureCache cache;
        testfiles::LogCapture log;
        pr::Sprite sprite("data/tex/door", false);
        EXPECT_EQ(sprite.GetTexture(), nullptr);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Texture not found: data/tex/door"});
    }
    EXPECT_EQ(pr::TextureCache::Instance(), nullptr);
    testfiles::LogCapture log;
    EXPECT_EQ(pr::LookUpTexture("data/tex/door", false), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

// --- Loading real image files through the device ---------------------------

// An image file of one colour, `width` x 2 pixels: the width tells which
// candidate was loaded.
void WriteImage(const std::string& path, int width, unsigned char red, unsigned char alpha)
{
    std::vector<unsigned char> rgba;
    for (int i = 0; i < width * 2; ++i)
        rgba.insert(rgba.end(), {red, 40, 200, alpha});
    const std::string extension = ph::GetExtension(path);
    if (extension == "png")
        ASSERT_TRUE(stbi_write_png(path.c_str(), width, 2, 4, rgba.data(), width * 4));
    else
        ASSERT_TRUE(stbi_write_jpg(path.c_str(), width, 2, 4, rgba.data(), 95));
}

class TextureCacheDeviceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.Started()) << device.Error(); }

    // Alpha of the texture's top-left pixel, or -1 when it cannot be read.
    static int AlphaAt(pr::Texture* texture, int x, int y)
    {
        const uint32_t* pixels = texture->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadOnly);
        if (!pixels)
            return -1;
        const int alpha = int(pixels[size_t(y) * texture->GetSurfaceWidth() + x] >> 24);
        texture->Unlock();
        return alpha;
    }

    test::HeadlessRenderer device;
    testfiles::TempFolder folder;
    test::ScopedProgramFolder programFolder{folder.path()};
};

TEST_F(TextureCacheDeviceTest, NamesLoadTheFileTheRulesPick)
{
    // Candidates in data/tex; the image width says which one loaded.
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int width; // 0: no texture
        int alpha; // of the loaded texture
    } cases[] = {
        {"data/tex/door", {"door.png"}, 4, 255},
        {"data/tex/door", {"door.png", "door.jpg"}, 8, 255},
        {"data/tex/door", {"door.png", "door.jpg", "door.rgb.jpg", "door.jpeg"}, 16, 255},
        {"data/tex/door", {"door.rgb.jpg", "door.png"}, 12, 255},
        // A colour image found as rgb.jpg takes its alpha image's red.
        {"data/tex/door", {"door.rgb.jpg", "door.alpha.jpg"}, 12, 0x80},
        {"data/tex/door", {"door.rgb.jpg"}, 12, 255},
        // Named in full, its extension counts as "jpg": no alpha image.
        {"data/tex/door.rgb.jpg", {"door.rgb.jpg", "door.alpha.jpg"}, 12, 255},
        {"data/tex/door.png", {"door.jpg"}, 8, 255},
        {"data\\tex\\door", {"door.png", "door.jpg"}, 8, 255},
        {"data/tex/door.png", {"door.png", "door.jpg"}, 4, 255},
        {"data/tex/door", {"door.alpha.jpg"}, 0, 0},
        {"data/tex/door", {}, 0, 0},
    };
    const int widths[] = {4, 8, 12, 16};
    const char* const extensions[] = {"png", "jpg", "rgb.jpg", "jpeg"};
    int index = 0;
    for (const Case& c : cases) {
        const std::string tex = "data/tex" + std::to_string(index++) + "/";
        std::string name = c.name;
        name.replace(0, 8, tex.substr(0, tex.size() - 1));
        std::string listed;
        for (const std::string& file : c.files) {
            folder.AddFolder(tex);
            listed += file + " ";
            if (file == "door.alpha.jpg") {
                WriteImage(folder / (tex + file), 12, 0x80, 255);
                continue;
            }
            for (int e = 0; e < 4; ++e)
                if (file == std::string("door.") + extensions[e])
                    WriteImage(folder / (tex + file), widths[e], 0xE0, 255);
        }
        pr::TextureCache cache;
        pr::Texture* texture = cache.GetTexture(name, false);
        if (c.width == 0) {
            EXPECT_EQ(texture, nullptr) << name << " with " << listed;
            continue;
        }
        ASSERT_NE(texture, nullptr) << name << " with " << listed;
        EXPECT_EQ(texture->GetImageWidth(), c.width) << name << " with " << listed;
        EXPECT_NEAR(AlphaAt(texture, 1, 1), c.alpha, 2) << name << " with " << listed;
    }
}

TEST_F(TextureCacheDeviceTest, UndecodableFilesGiveNoTextureOrNoAlpha)
{
    folder.AddFile("data/a/door.png", "not an image");
    folder.AddFolder("data/b");
    WriteImage(folder / "data/b/door.rgb.jpg", 12, 0xE0, 255);
    folder.AddFile("data/b/door.alpha.jpg", "not an image either");

    pr::TextureCache cache;
    EXPECT_EQ(cache.GetTexture("data/a/door", false), nullptr);
    pr::Texture* opaque = cache.GetTexture("data/b/door", false);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(AlphaAt(opaque, 0, 0), 255);
    // Another alpha image can be named by the loader's caller.
    WriteImage(folder / "data/b/mask.jpg", 12, 0x20, 255);
    ph::Pointer<pr::Texture> masked = pr::LoadTexture("data/b/door", false, "data/b/mask.jpg");
    ASSERT_NE(masked, nullptr);
    EXPECT_NEAR(AlphaAt(masked.Get(), 0, 0), 0x20, 2);
}

TEST_F(TextureCacheDeviceTest, EachNameLoadsOnceUntilTheTexturesAreDropped)
{
    folder.AddFolder("data/tex");
    WriteImage(folder / "data/tex/door.png", 4, 0xE0, 255);
    pr::TextureCache cache;
    pr::Texture* texture = cache.GetTexture("data/tex/door", false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.GetTexture("data/tex/door", false), texture);
    // The same file under another spelling is an entry of its own.
    pr::Texture* other = cache.GetTexture("data\\tex\\door", false);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, texture);

    // A sprite made from the name holds the texture past the drop; the next
    // request makes a new one.
    pr::Sprite sprite("data/tex/door", false);
    EXPECT_EQ(sprite.GetTexture(), texture);
    cache.ClearTextures();
    EXPECT_EQ(sprite.GetTexture()->GetImageWidth(), 4);
    pr::Texture* reloaded = cache.GetTexture("data/tex/door", false);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, sprite.GetTexture());
}

// The demo fog band: loaded by its name without extension, as the colour
// image with the alpha image's red channel as its transparency.
TEST_F(TextureCacheDeviceTest, DemoFogTakesItsAlphaImage)
{
    test::ScopedProgramFolder sourceFolder(kSourceFolder);
    pr::TextureCache cache;
    pr::Texture* fog = cache.GetTexture("data/textures/fog", false);
    ASSERT_NE(fog, nullptr);

    int width = 0, height = 0, channels = 0, alphaWidth = 0, alphaHeight = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> color(
        stbi_load((kSourceFolder + "data/textures/fog.rgb.jpg").c_str(), &width, &height,
                  &channels, 4),
        stbi_image_free);
    std::unique_ptr<unsigned char, void (*)(void*)> alpha(
        stbi_load((kSourceFolder + "data/textures/fog.alpha.jpg").c_str(), &alphaWidth,
                  &alphaHeight, &channels, 4),
        stbi_image_free);
    ASSERT_TRUE(color && alpha);
    ASSERT_EQ(fog->GetImageWidth(), width);
    ASSERT_EQ(fog->GetImageHeight(), height);
    ASSERT_EQ(alphaWidth, width);
    ASSERT_EQ(alphaHeight, height);

    const uint32_t* pixels = fog->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadOnly);
    ASSERT_NE(pixels, nullptr);
    int wrong = 0, clear = 0, opaque = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* c = color.get() + (size_t(y) * width + x) * 4;
            const unsigned char* a = alpha.get() + (size_t(y) * width + x) * 4;
            const uint32_t expected = uint32_t(a[0]) << 24 | uint32_t(c[0]) << 16 |
                                      uint32_t(c[1]) << 8 | c[2];
            const uint32_t pixel = pixels[size_t(y) * fog->GetSurfaceWidth() + x];
            if (pixel != expected && wrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << pixel
                              << ", expected " << expected;
            clear += a[0] < 16;
            opaque += a[0] > 240;
        }
    fog->Unlock();
    // The band fades out at its edges: both ends of the alpha range occur.
    EXPECT_GT(clear, 0);
    EXPECT_GT(opaque, 0);
}

} // namespace

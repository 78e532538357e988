// Texture naming: which file a texture name probes to, and the alpha merge
// of a JPEG colour image with its grey alpha image. Loading real image files
// through the renderer is in TextureCacheTest.
#include "render/TextureFiles.h"

#include "tests/foundation/FileTestSupport.h"
#include "tests/render/MemoryTexture.h"
#include "tests/render/ScopedProgramFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::MemoryTexture;

TEST(FindTextureFile, LastExistingCandidateInProbingOrderWins)
{
    struct Case {
        std::vector<std::string> files; // in data/tex
        bool found;
        std::string path, extension;
    } cases[] = {
        {{}, false, "", ""},
        {{"door.png"}, true, "data/tex/door.png", "png"},
        {{"door.png", "door.jpg"}, true, "data/tex/door.jpg", "jpg"},
        {{"door.png", "door.jpg", "door.rgb.jpg"}, true, "data/tex/door.rgb.jpg", "rgb.jpg"},
        {{"door.png", "door.jpg", "door.rgb.jpg", "door.jpeg"}, true, "data/tex/door.jpeg",
         "jpeg"},
        {{"door.jpeg", "door.png"}, true, "data/tex/door.jpeg", "jpeg"},
        {{"door.rgb.jpg", "door.alpha.jpg"}, true, "data/tex/door.rgb.jpg", "rgb.jpg"},
        // Neither the alpha image, other extensions nor folders count.
        {{"door.alpha.jpg", "door.bmp", "door.PNG.txt"}, false, "", ""},
        {{"door.png/inside"}, false, "", ""},
        {{"doors.png", "dor.png"}, false, "", ""},
    };
    for (const Case& c : cases) {
        testfiles::TempFolder folder;
        test::ScopedProgramFolder programFolder(folder.path());
        std::string listed;
        for (const std::string& file : c.files) {
            folder.AddFile("data/tex/" + file, "x");
            listed += file + " ";
        }
        std::string path = "untouched", extension = "untouched";
        EXPECT_EQ(pr::FindTextureFile(path, extension, "data/tex", "door"), c.found) << listed;
        EXPECT_EQ(path, c.found ? c.path : "untouched") << listed;
        EXPECT_EQ(extension, c.found ? c.extension : "untouched") << listed;
    }
}

TEST(LoadTexture, NamesThatAreNeverProbed)
{
    testfiles::TempFolder folder;
    test::ScopedProgramFolder programFolder(folder.path());
    folder.AddFile("door.png", "x");
    // No folder: only the name as it stands could be loaded, and "door" is
    // no file. No base name: nothing to put an extension on.
    for (const char* name : {"door", "", "data/tex/", "/"})
        EXPECT_EQ(pr::LoadTexture(name, false, ""), nullptr) << '"' << name << '"';
}

// A colour texture of 0xFFrrggbb pixels where rgb encodes the position, and
// an alpha texture whose red channel holds a value per pixel (green and blue
// hold something else, to show that only red is read).
uint32_t ColourAt(int x, int y)
{
    return 0xFF000000u | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF);
}

TEST(MergeAlphaTexture, AlphaImageRedChannelBecomesTheAlpha)
{
    struct Case {
        const char* what;
        int width, height, alphaWidth, alphaHeight;
    } cases[] = {
        {"same size", 64, 32, 64, 32},
        // Each alpha pixel covers 2 x 2 colour pixels.
        {"half-size alpha image", 256, 256, 128, 128},
        {"larger alpha image", 16, 16, 64, 48},
        {"odd sizes", 100, 75, 33, 17},
    };
    for (const Case& c : cases) {
        auto color = ph::AdoptReference(new MemoryTexture(c.width, c.height, c.width, c.height));
        auto alpha = ph::AdoptReference(new MemoryTexture(c.alphaWidth, c.alphaHeight, c.alphaWidth,
                                                   c.alphaHeight));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                color->Pixel(x, y) = ColourAt(x, y);
        for (int y = 0; y < c.alphaHeight; ++y)
            for (int x = 0; x < c.alphaWidth; ++x)
                alpha->Pixel(x, y) = 0xFF000000u | uint32_t((x * 7 + y * 13) & 0xFF) << 16 | 0x5A5A;

        pr::MergeAlphaTexture(color.Get(), alpha.Get());

        int wrong = 0;
        for (int y = 0; y < c.height && wrong < 5; ++y)
            for (int x = 0; x < c.width && wrong < 5; ++x) {
                const int ax = x * c.alphaWidth / c.width;
                const int ay = y * c.alphaHeight / c.height;
                const uint32_t expected =
                    uint32_t((ax * 7 + ay * 13) & 0xFF) << 24 | (ColourAt(x, y) & 0xFFFFFF);
                if (color->Pixel(x, y) != expected) {
                    ADD_FAILURE() << c.what << ": pixel (" << x << ", " << y << ") is " << std::hex
                                  << color->Pixel(x, y) << ", expected " << expected;
                    ++wrong;
                }
            }
        EXPECT_FALSE(color->IsLocked()) << c.what;
        EXPECT_FALSE(alpha->IsLocked()) << c.what;
    }
}

TEST(MergeAlphaTexture, NothingMergedWhenATextureCannotBeLocked)
{
    auto color = ph::AdoptReference(new MemoryTexture(4, 4, 4, 4, 0xFF123456u));
    auto alpha = ph::AdoptReference(new MemoryTexture(4, 4, 4, 4, 0xFF000000u));

    // The alpha texture is busy: the colour texture's lock is undone.
    ASSERT_NE(alpha->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadOnly), nullptr);
    pr::MergeAlphaTexture(color.Get(), alpha.Get());
    EXPECT_EQ(color->Pixel(3, 3), 0xFF123456u);
    EXPECT_FALSE(color->IsLocked());
    alpha->Unlock();

    // The colour texture is busy: the alpha texture is never locked.
    ASSERT_NE(color->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadWrite), nullptr);
    const int alphaLocks = alpha->locks;
    pr::MergeAlphaTexture(color.Get(), alpha.Get());
    EXPECT_EQ(alpha->locks, alphaLocks);
    color->Unlock();
    EXPECT_EQ(color->Pixel(0, 0), 0xFF123456u);

    pr::MergeAlphaTexture(nullptr, alpha.Get());
    pr::MergeAlphaTexture(color.Get(), nullptr);
    EXPECT_EQ(color->Pixel(0, 0), 0xFF123456u);
}

} // namespace

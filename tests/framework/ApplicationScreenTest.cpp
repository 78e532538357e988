// The application drawing a frame headless: a sprite, a line of text and the
// cursor, read back from a screenshot and compared pixel by pixel with the
// demo images they come from.
#include "RunningApplicationSupport.h"

#include "framework/SpriteElement.h"
#include "framework/widgets/Cursor.h"
#include "render/Animation.h"
#include "render/Font.h"
#include "render/TextureCache.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace apptest {
namespace {

const std::string kSourceFolder = std::string(VELLMOOR_SOURCE_DIR) + "/";

// 'H' on the system font's page, from data/fonts/SystemFont.fnt.
constexpr int kGlyphX = 210, kGlyphY = 62, kGlyphWidth = 10, kGlyphHeight = 12;
constexpr int kGlyphXOffset = 1, kGlyphYOffset = 2;

// An image file as red, green, blue, alpha bytes.
struct Picture {
    explicit Picture(const std::string& path)
    {
        pixels.reset(stbi_load(path.c_str(), &width, &height, &channels, 4));
    }
    const unsigned char* At(int x, int y) const
    {
        return pixels.get() + (size_t(y) * width + x) * 4;
    }

    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    int width = 0, height = 0, channels = 0;
};

// A line of text in the system font at the element's position.
class TextElement : public wf::Element {
public:
    explicit TextElement(const char* text) : text_(text) {}
    void Draw() override
    {
        pr::Font* font = pr::TextureCache::Instance()->GetFont(pr::TextureCache::kSystemFontName);
        font->Render(GetX(), GetY(), pr::TEXT_LEFT, text_);
    }

private:
    const char* text_;
};

class ApplicationScreenTest : public RunningApplicationTest {
protected:
    ApplicationScreenTest()
    {
        for (const char* file : {"key.png", "cursor.png", "glow.png"})
            folder.AddFile(std::string("program/data/textures/") + file,
                           testfiles::ReadFile(kSourceFolder + "data/textures/" + file));
    }

    // The screenshot's pixels over the region where the image's texels were
    // drawn 1:1 at (left, top), each blended over black by its alpha.
    // Returns how many opaque texels were checked.
    int ExpectImage(const Picture& shot, const Picture& image, int left, int top, int imageLeft,
                    int imageTop, int width, int height)
    {
        int opaque = 0;
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* texel = image.At(imageLeft + x, imageTop + y);
                const unsigned char* pixel = shot.At(left + x, top + y);
                for (int c = 0; c < 3; ++c) {
                    const int expected = texel[c] * texel[3] / 255;
                    if (std::abs(pixel[c] - expected) > 2 && wrong++ < 5)
                        ADD_FAILURE() << "pixel (" << left + x << ", " << top + y << ") channel "
                                      << c << " is " << int(pixel[c]) << ", expected " << expected;
                }
                opaque += texel[3] == 255;
            }
        }
        return opaque;
    }
};

TEST_F(ApplicationScreenTest, AFrameShowsTheSpriteTheTextAndTheCursor)
{
    RunIsolated([&] {
        SetPreinit("GetApplication():SetPreinitFullScreen(false)");
        Create();
        application->SetDesignSize(640, 480); // a display mode: drawn 1:1
        ASSERT_TRUE(application->Init());
        ASSERT_EQ(application->GetCurrentScreenWidth(), 640);

        // The key (128 x 64, hot spot at its centre) centred on (200, 150).
        ph::Pointer<wf::SpriteElement> sprite(new wf::SpriteElement);
        sprite->Release();
        ph::Pointer<pr::Animation> key(new pr::Animation("data/textures/key", false));
        key->Release();
        sprite->SetAnimation(key.Get());
        sprite->SetXY(200, 150);
        application->Add(sprite.Get());

        ph::Pointer<TextElement> text(new TextElement("H"));
        text->Release();
        text->SetXY(400, 300);
        application->Add(text.Get());

        // The cursor picture (64 x 32, hot spot at its centre) drawn at the
        // mouse in mode 1. Headless the pointer is over the window only while
        // it holds a button (the window has it captured).
        ph::Pointer<wf::Cursor> cursor(new wf::Cursor);
        cursor->Release();
        ph::Pointer<pr::Animation> arrow(new pr::Animation("data/textures/cursor", false));
        arrow->Release();
        cursor->SetAnimation(arrow.Get());
        application->SetCursor(cursor.Get());
        application->SetCursorDisplayMode(wf::kCursorSprite);
        PushMouse(platform::MessageType::MouseMove, 500, 100);
        PushMouse(platform::MessageType::ButtonDown, 500, 100, platform::kButtonLeft);

        RunFrames(2);
        const std::string shotPath = folder / "shot.bmp";
        engine->System_Snapshot(shotPath.c_str());

        Picture shot(shotPath);
        ASSERT_NE(shot.pixels, nullptr);
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 480);
        const unsigned char* corner = shot.At(5, 5);
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "the cleared screen is black";

        Picture keyImage(kSourceFolder + "data/textures/key.png");
        EXPECT_GT(ExpectImage(shot, keyImage, 200 - 64, 150 - 32, 0, 0, 128, 64), 500);

        Picture page(kSourceFolder + "data/fonts/SystemFont.png");
        EXPECT_GE(ExpectImage(shot, page, 400 + kGlyphXOffset, 300 + kGlyphYOffset, kGlyphX,
                              kGlyphY, kGlyphWidth, kGlyphHeight),
                  20);

        Picture cursorImage(kSourceFolder + "data/textures/cursor.png");
        EXPECT_GT(ExpectImage(shot, cursorImage, 500 - 32, 100 - 16, 0, 0, 64, 32), 50);

        // No cursor picture in mode 2, nor in mode 1 with the cursor hidden.
        auto cursorPixels = [&] {
            RunFrames(1);
            engine->System_Snapshot(shotPath.c_str());
            Picture plain(shotPath);
            int lit = 0;
            for (int y = 100 - 16; y < 100 + 16; ++y)
                for (int x = 500 - 32; x < 500 + 32; ++x)
                    lit += plain.At(x, y)[0] + plain.At(x, y)[1] + plain.At(x, y)[2] != 0;
            return lit;
        };
        application->SetCursorDisplayMode(wf::kCursorArrow);
        EXPECT_EQ(cursorPixels(), 0);
        application->SetCursorDisplayMode(wf::kCursorSprite);
        application->SetCursorVisible(false);
        EXPECT_EQ(cursorPixels(), 0);
        application->SetCursorVisible(true);
        EXPECT_GT(cursorPixels(), 0);
    });
}

// Once a switch turned scaling on, the scene is drawn in design coordinates
// scaled to the back buffer.
TEST_F(ApplicationScreenTest, AfterASwitchTheSceneIsScaledToTheBackBuffer)
{
    RunIsolated([&] {
        SetPreinit("GetApplication():SetPreinitFullScreen(false)");
        Create();
        application->SetDesignSize(500, 375); // drawn into the nearest mode, 640 x 480
        ASSERT_TRUE(application->Init());
        ASSERT_EQ(application->GetCurrentScreenWidth(), 640);
        application->SetFullScreen(true);
        ASSERT_TRUE(application->IsScaling());

        // The glow dot (32 x 32, hot spot at its centre) at the design centre.
        ph::Pointer<wf::SpriteElement> dot(new wf::SpriteElement);
        dot->Release();
        ph::Pointer<pr::Animation> glow(new pr::Animation("data/textures/glow", false));
        glow->Release();
        dot->SetAnimation(glow.Get());
        dot->SetXY(250, 187.5f);
        application->Add(dot.Get());
        RunFrames(1);
        const std::string shotPath = folder / "scaled.bmp";
        engine->System_Snapshot(shotPath.c_str());

        Picture shot(shotPath);
        ASSERT_NE(shot.pixels, nullptr);
        int left = shot.width, right = -1, top = shot.height, bottom = -1;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const unsigned char* pixel = shot.At(x, y);
                if (pixel[0] + pixel[1] + pixel[2] > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        ASSERT_GE(right, 0) << "nothing drawn";
        // Centred on (320, 240), 32 x 1.28 = 41 pixels across at most.
        EXPECT_NEAR((left + right) / 2.0, 320.0, 1.5);
        EXPECT_NEAR((top + bottom) / 2.0, 240.0, 1.5);
        EXPECT_GT(right - left + 1, 32);
        EXPECT_LE(right - left + 1, 42);
    });
}

} // namespace
} // namespace apptest

// A FIFO named where a font descriptor or a texture file is expected is
// refused at once: opening it would wait for a writer and hang the program.
#include "render/Font.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "render/TextureFiles.h"

#include "tests/foundation/FileTestSupport.h"
#include "tests/render/HeadlessRenderer.h"
#include "tests/render/ScopedProgramFolder.h"
#include "tests/support/FifoFile.h"

#include <gtest/gtest.h>

namespace {

TEST(FifoNames, FontsAndTexturesRefuseThemAtOnce)
{
    test::HeadlessRenderer renderer;
    ASSERT_TRUE(renderer.Started()) << renderer.Error();
    testfiles::TempFolder folder;
    test::ScopedProgramFolder programFolder(folder.path());
    folder.AddFolder("data/fonts");
    folder.AddFolder("data/tex");
    // A well-formed descriptor whose page image is a FIFO.
    folder.AddFile("data/fonts/paged.fnt",
                   "<font><common lineHeight=\"10\" pages=\"1\"/>"
                   "<pages><page id=\"0\" file=\"page.png\"/></pages>"
                   "<chars count=\"1\"><char id=\"65\" width=\"4\" height=\"4\" xadvance=\"5\"/>"
                   "</chars></font>");
    testsupport::FifoFile descriptor(folder / "data/fonts/fifo.fnt");
    testsupport::FifoFile page(folder / "data/fonts/page.png");
    testsupport::FifoFile texture(folder / "data/tex/door.png");

    {
        pr::Font font("data/fonts/fifo.fnt");
        EXPECT_EQ(font.GetGlyphCount(), 0);
    }
    {
        pr::Font font("data/fonts/paged.fnt");
        EXPECT_EQ(font.GetGlyphCount(), 1);
        EXPECT_EQ(font.GetPage(0), nullptr) << "the FIFO page is an empty page";
    }
    // Given in full, and as a name the loader probes extensions for.
    EXPECT_EQ(pr::LoadTexture("data/tex/door.png", false, ""), nullptr);
    EXPECT_EQ(pr::LoadTexture("data/tex/door", false, ""), nullptr);
    EXPECT_FALSE(pr::Renderer::Instance()->CreateTextureFromFile("data/tex/door.png", false,
                                                                 false));

    // A reader that waited on a FIFO was let go by its guard and shows here.
    EXPECT_FALSE(descriptor.ReaderBlocked());
    EXPECT_FALSE(page.ReaderBlocked());
    EXPECT_FALSE(texture.ReaderBlocked());
}

} // namespace

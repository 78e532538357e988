// The texture cache: fonts by name with the system font preloaded, the
// texture half emptied on its own, the texture lookup of sprites, and
// missing names.
#include "render/TextureCache.h"

#include "foundation/Log.h"
#include "render/Font.h"
#include "render/Sprite.h"
#include "render/TextureLookup.h"
#include "tests/foundation/FileTestSupport.h"
#include "tests/render/ScopedProgramFolder.h"

#include <gtest/gtest.h>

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

} // namespace

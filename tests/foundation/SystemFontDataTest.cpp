// The demo data's system font is loaded at every start; check the committed
// files (made by tools/fontbake) against what the font loader expects.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

const std::string kFontFolder = std::string(VELLMOOR_SOURCE_DIR) + "/data/fonts/";

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Width and height from a PNG's header chunk; false when it is no PNG.
bool ReadPngSize(const std::string& path, unsigned& width, unsigned& height, int& colourType)
{
    unsigned char header[26] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    if (std::memcmp(header, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](int at) {
        return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 |
               unsigned(header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    colourType = header[25];
    return true;
}

TEST(SystemFontData, DescriptorListsSpaceFirstAndItsPageExists)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file((kFontFolder + "SystemFont.fnt").c_str());
    ASSERT_TRUE(parsed) << parsed.description();

    const pugi::xml_node font = doc.child("font");
    const pugi::xml_node common = font.child("common");
    const float lineHeight = common.attribute("lineHeight").as_float();
    EXPECT_GE(lineHeight, 16);
    EXPECT_LE(lineHeight, 20);
    ASSERT_EQ(common.attribute("pages").as_int(), 1);

    // The page must be found both as named in the descriptor and by probing
    // the texture name "data/fonts/SystemFont" (png first).
    const pugi::xml_node page = font.child("pages").child("page");
    EXPECT_EQ(page.attribute("id").as_int(), 0);
    EXPECT_STREQ(page.attribute("file").as_string(), "SystemFont.png");
    const std::string pagePath = kFontFolder + page.attribute("file").as_string();
    ASSERT_TRUE(IsRegularFile(pagePath));
    unsigned width = 0, height = 0;
    int colourType = 0;
    ASSERT_TRUE(ReadPngSize(pagePath, width, height, colourType));
    EXPECT_EQ(int(width), common.attribute("scaleW").as_int());
    EXPECT_EQ(int(height), common.attribute("scaleH").as_int());
    EXPECT_EQ(colourType, 6) << "glyph coverage needs an alpha channel (RGBA)";

    const pugi::xml_node chars = font.child("chars");
    // Undefined characters draw as the first glyph, which must be blank.
    EXPECT_EQ(chars.first_child().attribute("id").as_int(), 32);

    std::set<int> ids;
    int count = 0;
    for (pugi::xml_node c : chars.children("char")) {
        ++count;
        const int id = c.attribute("id").as_int();
        EXPECT_TRUE(ids.insert(id).second) << "duplicate id " << id;
        EXPECT_EQ(c.attribute("page").as_int(), 0) << id;
        EXPECT_LE(c.attribute("x").as_int() + c.attribute("width").as_int(), int(width)) << id;
        EXPECT_LE(c.attribute("y").as_int() + c.attribute("height").as_int(), int(height)) << id;
        EXPECT_GT(c.attribute("xadvance").as_float(), 0) << id;
    }
    EXPECT_EQ(chars.attribute("count").as_int(), count);
    for (int code = 32; code <= 126; ++code)
        EXPECT_TRUE(ids.count(code)) << "missing printable ASCII " << code;
    for (int code : {0xC4, 0xE9, 0xDF, 0xF1, 0x2014, 0x2026, 0x20AC})
        EXPECT_TRUE(ids.count(code)) << "missing U+" << std::hex << code;
}

} // namespace

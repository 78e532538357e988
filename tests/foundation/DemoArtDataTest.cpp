// The demo game's textures are committed (painted by tools/artgen). Check
// that each texture name leads to its file under the loader's probing rules
// and that every header states the size the frame grids were laid out for.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string kTextureFolder = std::string(VELLMOOR_SOURCE_DIR) + "/data/textures/";

struct ImageHeader {
    unsigned width = 0, height = 0, channels = 0;
};

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned Be16(const std::vector<unsigned char>& b, size_t at) { return unsigned(b[at]) << 8 | b[at + 1]; }

// PNG: the IHDR chunk right after the signature. Channels from the colour
// type (0 grey, 2 RGB, 4 grey+alpha, 6 RGBA).
bool ReadPngHeader(const std::vector<unsigned char>& b, ImageHeader& header)
{
    if (b.size() < 26 || std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return false;
    header.width = Be16(b, 16) << 16 | Be16(b, 18);
    header.height = Be16(b, 20) << 16 | Be16(b, 22);
    const unsigned channels[] = {1, 0, 3, 0, 2, 0, 4};
    header.channels = b[25] < 7 ? channels[b[25]] : 0;
    return true;
}

// JPEG: walk the marker segments up to the first frame header (SOFn).
bool ReadJpegHeader(const std::vector<unsigned char>& b, ImageHeader& header)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF)
            return false;
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image or scan data before any frame header
            return false;
        const size_t length = Be16(b, at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || at + 2 + length > b.size())
                return false;
            header.height = Be16(b, at + 5);
            header.width = Be16(b, at + 7);
            header.channels = b[at + 9];
            return true;
        }
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

struct Expected {
    const char* textureName; // what scripts ask for; empty for the alpha image
    const char* file;
    unsigned width, height, channels;
};

// Sizes are whole frame grids: door 2x1 of 128x256, chest 2x1 of 128x128,
// lamp 4x2 of 64x128, button 1x3 of 256x64, cursor 2x1 of 32x32.
const Expected kTextures[] = {
    {"title_bg", "title_bg.jpg", 1024, 768, 3}, {"study_bg", "study_bg.jpg", 1024, 768, 3},
    {"door", "door.png", 256, 256, 4},          {"key", "key.png", 128, 64, 4},
    {"chest", "chest.png", 256, 128, 4},        {"lamp", "lamp.png", 256, 256, 4},
    {"note", "note.png", 128, 128, 4},          {"button", "button.png", 256, 192, 4},
    {"glow", "glow.png", 32, 32, 4},            {"cursor", "cursor.png", 64, 32, 4},
    {"fog", "fog.rgb.jpg", 1024, 128, 3},
    {"gui/main_menu/Logo", "gui/main_menu/Logo.png", 256, 256, 4},
    {"gui/main_menu/lable2", "gui/main_menu/lable2.png", 512, 32, 4},
    // Grey, but stored as three components: the loader reads its red channel.
    {"", "fog.alpha.jpg", 1024, 128, 3},
};

TEST(DemoArtData, HeadersStateTheFrameGridSizes)
{
    for (const Expected& e : kTextures) {
        SCOPED_TRACE(e.file);
        const std::string path = kTextureFolder + e.file;
        ASSERT_TRUE(IsRegularFile(path));
        const std::vector<unsigned char> bytes = ReadBytes(path);
        const bool png = std::strstr(e.file, ".png") != nullptr;
        ImageHeader header;
        ASSERT_TRUE(png ? ReadPngHeader(bytes, header) : ReadJpegHeader(bytes, header));
        EXPECT_EQ(header.width, e.width);
        EXPECT_EQ(header.height, e.height);
        EXPECT_EQ(header.channels, e.channels);
    }
}

TEST(DemoArtData, EachTextureNameProbesToItsOwnFile)
{
    // The loader tries these extensions in order and the last file present
    // wins; a stray door.jpg beside door.png would replace the sprite, and a
    // fog.jpeg would hide the colour-plus-alpha pair.
    const char* probeOrder[] = {"png", "jpg", "rgb.jpg", "jpeg"};
    for (const Expected& e : kTextures) {
        if (!*e.textureName)
            continue;
        SCOPED_TRACE(e.textureName);
        std::string found;
        for (const char* extension : probeOrder) {
            const std::string candidate = std::string(e.textureName) + "." + extension;
            if (IsRegularFile(kTextureFolder + candidate))
                found = candidate;
        }
        EXPECT_EQ(found, e.file);
    }
    // Found as "rgb.jpg", the fog takes its alpha from the grey image beside it.
    EXPECT_TRUE(IsRegularFile(kTextureFolder + "fog.alpha.jpg"));
}

} // namespace

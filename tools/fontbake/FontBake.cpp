// fontbake <font.ttf> <line height in pixels> <output folder> <name>
//
// Writes <output folder>/<name>.png (white glyphs, coverage in alpha) and
// <output folder>/<name>.fnt, the XML descriptor the bitmap-font loader reads.
// The first character listed is the space, because the loader draws every
// character the descriptor lacks as its first glyph.
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Printable ASCII, Latin-1 and the rest of the Windows-1252 repertoire
// (quotes, dashes, ellipsis, euro, ...), which covers the texts of the
// Western European languages.
std::vector<int> CharacterSet()
{
    // The order of this list is the order of the packed glyphs and the descriptor entries: glyph i
    // always belongs to codes[i]. In total there are 1 + 94 + 96 + 27 = 218 code points.
    std::vector<int> codes;
    codes.push_back(' ');
    // Covers 33 to 126, so the control characters and 127 are left out.
    for (int c = 33; c <= 126; ++c)
        codes.push_back(c);
    for (int c = 160; c <= 255; ++c)
        codes.push_back(c);
    const int extras[] = {0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6,
                          0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                          0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};
    codes.insert(codes.end(), std::begin(extras), std::end(extras));
    return codes;
}

bool ReadFile(const char* path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Reads the whole file. An empty file counts as a failure, so stbtt_InitFont never gets an
    // empty buffer.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

std::string FileName(const std::string& path)
{
    // Only '/' counts as a separator. The result is used only in the descriptor's XML comment.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// coverage holds one byte per pixel, width times height. glyphs runs parallel to the list of
// codes.
struct Page {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> coverage;
    std::vector<stbtt_packedchar> glyphs;
};

// Packs every glyph into the smallest power-of-two page that holds them.
bool PackGlyphs(const std::vector<unsigned char>& ttf, float lineHeight, std::vector<int>& codes,
                Page& page)
{
    // Each size doubles one side in turn. Sizes are tried from smallest to largest, and the first
    // one that fits wins; 1024 x 1024 is the largest.
    const int sizes[][2] = {{128, 128}, {256, 128}, {256, 256}, {512, 256}, {512, 512}, {1024, 512}, {1024, 1024}};
    for (const auto& size : sizes) {
        page.width = size[0];
        page.height = size[1];
        // Cleared on each try, because a failed pack leaves glyphs from the last attempt in the
        // bitmap.
        page.coverage.assign(static_cast<size_t>(page.width) * page.height, 0);
        page.glyphs.assign(codes.size(), stbtt_packedchar{});

        // Stride 0 tells stb that the rows are packed tightly, at the page width.
        stbtt_pack_context context;
        // One pixel of padding keeps filtered sampling from bleeding into the
        // neighbouring glyph.
        if (!stbtt_PackBegin(&context, page.coverage.data(), page.width, page.height, 0, 1, nullptr))
            return false;
        // Drawn 1:1 at whole-pixel positions, so no oversampling.
        stbtt_PackSetOversampling(&context, 1, 1);
        stbtt_pack_range range{};
        range.font_size = lineHeight;
        range.array_of_unicode_codepoints = codes.data();
        range.num_chars = static_cast<int>(codes.size());
        range.chardata_for_range = page.glyphs.data();
        // Returns 0 if any glyph failed to fit, which moves the loop on to the next size.
        const int packed = stbtt_PackFontRanges(&context, ttf.data(), 0, &range, 1);
        // Called on every try, including failed ones, so the packing memory for each attempt is
        // freed.
        stbtt_PackEnd(&context);
        if (packed)
            return true;
    }
    return false;
}

bool WritePng(const std::string& path, const Page& page)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(page.width) * page.height * 4);
    for (size_t i = 0; i < page.coverage.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = page.coverage[i];
    }
    return stbi_write_png(path.c_str(), page.width, page.height, 4, rgba.data(), page.width * 4) != 0;
}

// lineHeight here is the distance between lines that main computes, including the line gap, not
// the pixel height given on the command line.
bool WriteDescriptor(const std::string& path, const std::string& source, int lineHeight, int base,
                     const std::string& pageFile, const Page& page, const std::vector<int>& codes)
{
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
        return false;
    std::fprintf(out, "<?xml version=\"1.0\"?>\n");
    std::fprintf(out, "<!-- Baked by tools/fontbake from %s with a line height of %d pixels. -->\n",
                 source.c_str(), lineHeight);
    std::fprintf(out, "<font>\n");
    std::fprintf(out, "  <common lineHeight=\"%d\" base=\"%d\" scaleW=\"%d\" scaleH=\"%d\" pages=\"1\"/>\n",
                 lineHeight, base, page.width, page.height);
    std::fprintf(out, "  <pages>\n    <page id=\"0\" file=\"%s\"/>\n  </pages>\n", pageFile.c_str());
    std::fprintf(out, "  <chars count=\"%zu\">\n", codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        // Worked case: with base 19 and yoff -14 (the glyph's top lies 14 pixels above the
        // baseline), yoffset becomes 5, measured from the top of the line.
        const stbtt_packedchar& g = page.glyphs[i];
        // Whole pixels keep the glyphs sharp when drawn at scale 1.
        std::fprintf(out,
                     "    <char id=\"%d\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" xoffset=\"%d\" "
                     "yoffset=\"%d\" xadvance=\"%d\" page=\"0\"/>\n",
                     codes[i], g.x0, g.y0, g.x1 - g.x0, g.y1 - g.y0, static_cast<int>(std::lround(g.xoff)),
                     base + static_cast<int>(std::lround(g.yoff)), static_cast<int>(std::lround(g.xadvance)));
    }
    std::fprintf(out, "  </chars>\n</font>\n");
    // The fclose result is checked because a buffered write can still fail when the file is
    // closed.
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means bad arguments and 1 means a failure at run time.
    if (argc != 5) {
        std::fprintf(stderr, "usage: fontbake <font.ttf> <line height in pixels> <output folder> <name>\n");
        return 2;
    }
    const std::string fontPath = argv[1];
    // atoi gives 0 for text that is not a number, and the range check then rejects it.
    const int lineHeight = std::atoi(argv[2]);
    const std::string folder = argv[3];
    const std::string name = argv[4];
    if (lineHeight < 4 || lineHeight > 200) {
        std::fprintf(stderr, "fontbake: line height %s out of range 4..200\n", argv[2]);
        return 2;
    }

    std::vector<unsigned char> ttf;
    stbtt_fontinfo font;
    // Uses the first font when the file is a font collection.
    if (!ReadFile(fontPath.c_str(), ttf) || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "fontbake: cannot read the font %s\n", fontPath.c_str());
        return 1;
    }

    std::vector<int> codes = CharacterSet();
    for (int code : codes) {
        // Glyph index 0 means the font has no glyph for this code. Stopping here keeps
        // missing-glyph boxes off the page.
        if (stbtt_FindGlyphIndex(&font, code) == 0) {
            std::fprintf(stderr, "fontbake: %s has no glyph for U+%04X\n", fontPath.c_str(), code);
            return 1;
        }
    }

    // The pixel height stb scales to is ascent minus descent; the line gap
    // comes on top.
    const float scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(lineHeight));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // descent is negative. Worked case: ascent 1900, descent -500, line gap 0 and line height 24
    // give a scale of 0.01, so base is 19 and distance is 24; a line gap of 100 would make
    // distance 25.
    const int base = static_cast<int>(std::lround(ascent * scale));
    const int distance = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));

    Page page;
    // Packs at the same pixel height used for the scale, so the glyph offsets agree with base.
    if (!PackGlyphs(ttf, static_cast<float>(lineHeight), codes, page)) {
        std::fprintf(stderr, "fontbake: the glyphs do not fit on one page\n");
        return 1;
    }

    // The descriptor names the page by file name only, without the folder.
    const std::string pageFile = name + ".png";
    if (!WritePng(folder + "/" + pageFile, page) ||
        !WriteDescriptor(folder + "/" + name + ".fnt", FileName(fontPath), distance, base, pageFile, page, codes)) {
        std::fprintf(stderr, "fontbake: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("fontbake: %zu glyphs on a %dx%d page, line height %d\n", codes.size(), page.width,
                page.height, distance);
    return 0;
}

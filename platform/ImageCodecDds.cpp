/*
 * Checks a DDS file's header against its length, and only then lets FreeImage decode the top level
 * from memory. ReadDdsLayout reads the header's little-endian fields, refuses unsupported shapes
 * and adds up the bytes of every announced level. DecodeDds serves the file through read, seek and
 * tell callbacks over a Source with a patched header copy, and collects library messages through a
 * thread-local pointer. It then flips the library's bottom-up 32-bit rows into top-down ARGB
 * pixels.
 */
#include "platform/ImageCodecDds.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr size_t kHeaderBytes = 128; // the signature and the 124-byte header
// Caps each side so that no level size below can overflow; it also bounds the accepted row pitch.
constexpr int kLargestSide = 16384;

// Header flags and capability bits that matter here.
constexpr uint32_t kFlagPitch = 0x8;
constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kFlagDepth = 0x800000;
constexpr uint32_t kPixelAlpha = 0x1;
constexpr uint32_t kPixelFourCc = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

// Little-endian 32-bit read, the same on any host; every offset used lies inside the 128 checked
// header bytes.
uint32_t Word(const unsigned char* header, size_t offset)
{
    return uint32_t(header[offset]) | uint32_t(header[offset + 1]) << 8 |
           uint32_t(header[offset + 2]) << 16 | uint32_t(header[offset + 3]) << 24;
}

// Packs four characters in the same order, so it equals the Word read where the file stores that
// code.
uint32_t FourCc(const char* code)
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
           uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

bool Fail(std::string* error, const char* reason)
{
    if (error)
        *error = std::string("DDS: ") + reason;
    return false;
}

// Counts halvings of the larger side down to 1: 64 x 16 gives 64, 32, 16, 8, 4, 2, 1, so 7 levels;
// 16384 gives 15.
int FullChainLevels(int width, int height)
{
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    return levels;
}

// The uncompressed layouts the library reads as they are: its 32- and 24-bit
// pixels are blue, green, red (and alpha) in memory, and 16-bit ones are
// converted by their masks.
bool KnownRgbLayout(uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a, bool alpha)
{
    // Only byte-aligned red, green and blue masks pass; alpha is allowed only with 32 bits and a
    // top-byte alpha mask.
    if (bits == 32 || bits == 24)
        return r == 0xFF0000u && g == 0xFF00u && b == 0xFFu &&
               (!alpha || (bits == 32 && a == 0xFF000000u));
    if (bits == 16 && !alpha) // the library's conversion would drop 16-bit alpha
        return (r == 0xF800u && g == 0x07E0u && b == 0x1Fu) ||
               (r == 0x7C00u && g == 0x03E0u && b == 0x1Fu);
    return false;
}

// Routes the library's messages to the decode in progress.
thread_local std::string* libraryMessage = nullptr;

// Library callback: a message is kept only while a decode has set libraryMessage, and a later
// message replaces an earlier one.
void KeepLibraryMessage(FREE_IMAGE_FORMAT, const char* message)
{
    if (libraryMessage && message)
        *libraryMessage = message;
}

// The file as the library reads it: the bytes in place, behind a copy of
// the header in which an uncompressed file states its row pitch (without
// one the library steps through 16-bit rows at the wrong pitch).
struct Source {
    const unsigned char* bytes;
    size_t size;
    size_t position;
    unsigned char header[kHeaderBytes];
};

unsigned DLL_CALLCONV ReadSource(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    Source& source = *static_cast<Source*>(handle);
    if (size == 0)
        return 0;
    const size_t left = source.size - std::min(source.position, source.size);
    const size_t items = std::min<size_t>(count, left / size);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < items * size; ++i, ++source.position)
        out[i] = source.position < kHeaderBytes ? source.header[source.position]
                                                : source.bytes[source.position];
    return unsigned(items);
}

int DLL_CALLCONV SeekSource(fi_handle handle, long offset, int origin)
{
    Source& source = *static_cast<Source*>(handle);
    // Any origin other than SEEK_SET and SEEK_CUR counts from the end.
    const long base = origin == SEEK_SET   ? 0
                      : origin == SEEK_CUR ? long(source.position)
                                           : long(source.size);
    // A target before 0 or past the end returns -1 and leaves the position unchanged.
    if (offset < -base || base + offset > long(source.size))
        return -1;
    source.position = size_t(base + offset);
    return 0;
}

long DLL_CALLCONV TellSource(fi_handle handle)
{
    return long(static_cast<Source*>(handle)->position);
}

void PutWord(unsigned char* header, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        header[offset + size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

bool IsDds(const void* bytes, size_t size)
{
    return bytes && size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0;
}

bool ReadDdsLayout(const void* bytes, size_t size, DdsLayout& layout, std::string* error)
{
    if (!IsDds(bytes, size))
        return Fail(error, "no DDS signature");
    if (size < kHeaderBytes)
        return Fail(error, "file shorter than its header");
    const unsigned char* header = static_cast<const unsigned char*>(bytes);
    // Offset 76 holds the size of the pixel-format block, which must be 32.
    if (Word(header, 4) != 124 || Word(header, 76) != 32)
        return Fail(error, "header size is not 124 bytes");

    // Offsets count from the start of the file, so each one is the header offset plus 4 for the
    // signature.
    const uint32_t flags = Word(header, 8);
    const uint32_t height = Word(header, 12);
    const uint32_t width = Word(header, 16);
    const uint32_t pitch = Word(header, 20);
    const uint32_t mipCount = Word(header, 28);
    const uint32_t pixelFlags = Word(header, 80);
    const uint32_t fourCc = Word(header, 84);
    const uint32_t bits = Word(header, 88);
    const uint32_t caps2 = Word(header, 112);

    if (width == 0 || height == 0 || width > uint32_t(kLargestSide) ||
        height > uint32_t(kLargestSide))
        return Fail(error, "width or height is 0 or larger than 16384");
    // The library cuts both sides down to a multiple of 4.
    if (width % 4 != 0 || height % 4 != 0)
        return Fail(error, "width or height is not a multiple of 4");
    if ((caps2 & (kCaps2CubeMap | kCaps2Volume)) || (flags & kFlagDepth))
        return Fail(error, "cube maps and volume textures are not 2D textures");

    DdsLayout result;
    result.width = int(width);
    result.height = int(height);
    // The compressed flag is tested first, so it wins when the RGB flag is set as well.
    if (pixelFlags & kPixelFourCc) {
        if (fourCc == FourCc("DXT1")) {
            result.kind = DdsLayout::Kind::Dxt1;
        } else if (fourCc == FourCc("DXT3")) {
            result.kind = DdsLayout::Kind::Dxt3;
        } else if (fourCc == FourCc("DXT5")) {
            result.kind = DdsLayout::Kind::Dxt5;
        } else {
            return Fail(error, "unknown compressed format");
        }
        // Marked as having alpha so that the decoded alpha is kept rather than forced opaque.
        result.hasAlpha = true;
    } else if (pixelFlags & kPixelRgb) {
        result.hasAlpha = (pixelFlags & kPixelAlpha) != 0;
        if (!KnownRgbLayout(bits, Word(header, 92), Word(header, 96), Word(header, 100),
                            Word(header, 104), result.hasAlpha))
            return Fail(error, "unknown pixel format");
        result.bitsPerPixel = int(bits);
    } else {
        return Fail(error, "unknown pixel format");
    }

    const int chain = FullChainLevels(result.width, result.height);
    // A missing flag, or a count of 0 or 1, leaves one level. A 256 x 128 picture has a 9-level
    // chain, so a count of 10 is refused.
    if ((flags & kFlagMipCount) && mipCount > 1) {
        if (mipCount > uint32_t(chain))
            return Fail(error, "more mip levels than the picture has sizes");
        result.levels = int(mipCount);
    }

    // Every size below stays far from overflowing 64 bits: sides are at most
    // 16384 and there are at most 15 levels.
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(bits) + 7) / 8;
    uint64_t topPitch = rowBytes;
    // The pitch field is checked only for uncompressed files that set the pitch flag; it must lie
    // between the tight row size and that size plus 65536.
    if (result.kind == DdsLayout::Kind::Uncompressed && (flags & kFlagPitch)) {
        // The library honours a stated pitch for the top level.
        if (pitch < rowBytes || pitch > rowBytes + 4 * uint64_t(kLargestSide))
            return Fail(error, "row pitch does not fit the width");
        topPitch = pitch;
    }
    uint64_t total = 0;
    // Compressed levels take whole 4 x 4 blocks, even below 4 pixels: DXT1 at 64 x 64 with 3
    // levels adds 2048 + 512 + 128 = 2688 bytes. Lower uncompressed levels use tight rows, and
    // only the top level uses the stated pitch.
    for (int level = 0; level < result.levels; ++level) {
        const uint64_t w = std::max<uint64_t>(1, width >> level);
        const uint64_t h = std::max<uint64_t>(1, height >> level);
        if (result.kind == DdsLayout::Kind::Uncompressed) {
            total += h * (level == 0 ? topPitch : (w * bits + 7) / 8);
        } else {
            const uint64_t block = result.kind == DdsLayout::Kind::Dxt1 ? 8 : 16;
            total += ((w + 3) / 4) * ((h + 3) / 4) * block;
        }
    }
    // size is at least 128 here, so the subtraction cannot wrap.
    if (total > size - kHeaderBytes)
        return Fail(error, "file shorter than the levels its header announces");
    result.dataBytes = size_t(total);
    result.rowPitch = size_t(topPitch);
    layout = result;
    return true;
}

bool DecodeDds(const void* bytes, size_t size, Image& image, std::string* error)
{
    DdsLayout layout;
    if (!ReadDdsLayout(bytes, size, layout, error))
        return false;
    // The library reads only as far as the header says, which is now known
    // to lie inside the bytes.
    Source source{static_cast<const unsigned char*>(bytes), size, 0, {}};
    std::memcpy(source.header, bytes, kHeaderBytes);
    // Only the copy is patched: the pitch flag is forced on and the checked pitch is written, or
    // the tight row size when the file stated none.
    if (layout.kind == DdsLayout::Kind::Uncompressed) {
        PutWord(source.header, 8, Word(source.header, 8) | kFlagPitch);
        PutWord(source.header, 20, uint32_t(layout.rowPitch));
    }
    FreeImageIO io{ReadSource, nullptr, SeekSource, TellSource};

    std::string message;
    // Set before the load and cleared before any return, so the pointer never outlives message;
    // because it is thread_local, decodes on different threads stay apart.
    libraryMessage = &message;
    FreeImage_SetOutputMessage(KeepLibraryMessage);
    using Bitmap = std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)>;
    Bitmap loaded(FreeImage_LoadFromHandle(FIF_DDS, &io, &source, 0), FreeImage_Unload);
    Bitmap converted(nullptr, FreeImage_Unload);
    // Other depths are converted to 32 bits; loaded still owns and frees its own bitmap.
    if (loaded && FreeImage_GetBPP(loaded.get()) != 32)
        converted.reset(FreeImage_ConvertTo32Bits(loaded.get()));
    FIBITMAP* pixels = converted ? converted.get() : loaded.get();
    libraryMessage = nullptr;

    if (!pixels || FreeImage_GetBPP(pixels) != 32 ||
        int(FreeImage_GetWidth(pixels)) != layout.width ||
        int(FreeImage_GetHeight(pixels)) != layout.height) {
        return Fail(error, message.empty() ? "the picture cannot be decoded" : message.c_str());
    }

    image.width = layout.width;
    image.height = layout.height;
    image.pixels.resize(size_t(layout.width) * size_t(layout.height));
    // 32-bit pixels are blue, green, red, alpha in memory: one ARGB word on
    // this little-endian machine. The library keeps rows bottom to top.
    const uint32_t opaque = layout.hasAlpha ? 0u : 0xFF000000u;
    for (int y = 0; y < layout.height; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(pixels, layout.height - 1 - y));
        uint32_t* out = image.pixels.data() + size_t(y) * size_t(layout.width);
        for (int x = 0; x < layout.width; ++x)
            out[x] = row[x] | opaque;
    }
    return true;
}

} // namespace platform

#pragma once

// Small Ogg Theora movies made by our encoder for movie tests: a ramp of flat
// grey frames whose luma tells the frame's number, and pictures of known
// Y'CbCr colours.

#include "foundation/Data.h"
#include "foundation/MemoryReader.h"
#include "foundation/Pointer.h"
#include "framework/media/TheoraVideoClip.h"

#include "TheoraWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace movietest {

using moviegen::TheoraWriter;
using moviegen::YuvPicture;
using Bytes = std::vector<uint8_t>;

// The luma of frame `number` of a ramp movie: 6 steps apart, so a frame is
// told from its neighbours after lossy coding and conversion.
inline int RampLuma(uint32_t number)
{
    return 30 + 6 * int(number);
}

// `frames` flat grey frames (chroma 128), frame n with RampLuma(n).
inline Bytes RampMovie(int frames, int width = 64, int height = 48, int fps = 25)
{
    TheoraWriter::Format format;
    format.width = width;
    format.height = height;
    format.fpsNumerator = fps;
    TheoraWriter writer(format);
    EXPECT_TRUE(writer.Ok());
    YuvPicture picture(width, height);
    for (int n = 0; n < frames; ++n) {
        picture.Fill(uint8_t(RampLuma(uint32_t(n))), 128, 128);
        EXPECT_TRUE(writer.AddFrame(picture));
    }
    EXPECT_TRUE(writer.Finish());
    return writer.Bytes();
}

// A ramp movie with noise on the right half of each frame: the frames are
// large enough to fill many pages; the left half carries the ramp.
inline Bytes NoisyRampMovie(int frames, int keyframeInterval = 64)
{
    TheoraWriter::Format format;
    format.keyframeInterval = keyframeInterval;
    TheoraWriter writer(format);
    YuvPicture picture(64, 48);
    uint32_t seed = 1;
    for (int n = 0; n < frames; ++n) {
        picture.Fill(uint8_t(RampLuma(uint32_t(n))), 128, 128);
        for (int y = 0; y < 48; ++y)
            for (int x = 32; x < 64; ++x) {
                seed = seed * 1103515245u + 12345u;
                picture.luma[size_t(y) * 64 + size_t(x)] = uint8_t(seed >> 24);
            }
        EXPECT_TRUE(writer.AddFrame(picture));
    }
    EXPECT_TRUE(writer.Finish());
    return writer.Bytes();
}

// One movie of the given pictures, each shown for one frame.
inline Bytes MovieOf(const std::vector<YuvPicture>& pictures, int fps = 25)
{
    TheoraWriter::Format format;
    format.width = pictures.front().width;
    format.height = pictures.front().height;
    format.fpsNumerator = fps;
    TheoraWriter writer(format);
    EXPECT_TRUE(writer.Ok());
    for (const YuvPicture& picture : pictures)
        EXPECT_TRUE(writer.AddFrame(picture));
    EXPECT_TRUE(writer.Finish());
    return writer.Bytes();
}

// A reader over a copy of the bytes, as the file system gives one.
inline ph::Pointer<ph::IInputStream> ReaderOf(const Bytes& bytes)
{
    ph::Pointer<ph::Data<char>> data = ph::AdoptReference(new ph::Data<char>(uint32_t(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), data->GetData());
    return ph::AdoptReference<ph::IInputStream>(new ph::MemoryReader(data.Get()));
}

inline ph::Pointer<wf::TheoraVideoClip> ClipOf(const Bytes& bytes)
{
    return wf::TheoraVideoClip::Create(ReaderOf(bytes).Get(), false);
}

// The Ogg pages of a file, each whole (header and body).
inline std::vector<Bytes> Pages(const Bytes& file)
{
    std::vector<Bytes> pages;
    size_t at = 0;
    while (at + 27 <= file.size()) {
        const size_t header = 27 + size_t(file[at + 26]);
        size_t size = header;
        for (size_t i = 27; i < header && at + i < file.size(); ++i)
            size += file[at + i];
        if (at + size > file.size())
            break;
        pages.emplace_back(file.begin() + ptrdiff_t(at), file.begin() + ptrdiff_t(at + size));
        at += size;
    }
    return pages;
}

// The bytes before the first page that carries video data: the headers. Data
// starts on a fresh page (our writer flushes there) whose first packet is a
// data packet (first bit clear) and does not continue an earlier one.
inline size_t HeaderBytes(const Bytes& movie)
{
    size_t at = 0;
    for (const Bytes& page : Pages(movie)) {
        const size_t body = 27 + size_t(page[26]);
        const bool continued = (page[5] & 1) != 0;
        if (!continued && body < page.size() && (page[body] & 0x80) == 0)
            break;
        at += page.size();
    }
    return at;
}

// Two single-stream Ogg files as one: both first pages, then the other pages
// taken in turn, as a muxer interleaves picture and sound.
inline Bytes Interleave(const Bytes& first, const Bytes& second)
{
    const std::vector<Bytes> a = Pages(first), b = Pages(second);
    Bytes out;
    auto append = [&](const Bytes& page) { out.insert(out.end(), page.begin(), page.end()); };
    append(a[0]);
    append(b[0]);
    for (size_t i = 1; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size())
            append(a[i]);
        if (i < b.size())
            append(b[i]);
    }
    return out;
}

// A picture's pixel as the clip packs it.
inline uint32_t Packed(int y, int u, int v)
{
    return (uint32_t(y) << 16) | (uint32_t(u) << 8) | uint32_t(v);
}

// Each of Y, U and V within `tolerance` of the expected packed pixel.
inline bool NearYuv(uint32_t actual, uint32_t expected, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return false;
    }
    return true;
}

} // namespace movietest

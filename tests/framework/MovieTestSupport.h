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
    return ph::AdoptReference(wf::TheoraVideoClip::Create(ReaderOf(bytes).Get(), false));
}

// The bytes before the first page that carries video data: the headers.
inline size_t HeaderBytes(const Bytes& movie)
{
    // The headers fill the first pages and data starts on a fresh page (our
    // writer flushes there): the first page that does not continue a packet
    // and starts with a data packet (bit 7 clear) begins the data.
    size_t at = 0;
    while (at + 27 <= movie.size()) {
        const bool continued = (movie[at + 5] & 1) != 0;
        const int segments = movie[at + 26];
        size_t body = at + 27 + size_t(segments);
        size_t size = 0;
        for (int i = 0; i < segments; ++i)
            size += movie[at + 27 + size_t(i)];
        if (!continued && body < movie.size() && (movie[body] & 0x80) == 0)
            return at;
        at = body + size;
    }
    return at;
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

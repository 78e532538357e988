#pragma once

#include "YuvPicture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct th_enc_ctx th_enc_ctx;

namespace moviegen {

// Encodes pictures into an Ogg Theora file held in memory: one logical
// stream, 4:2:0, the picture at the top-left corner of frames padded to
// whole macroblocks. Used by our movie tool, the tests and the benchmarks.
class TheoraWriter {
public:
    struct Format {
        int width = 64;
        int height = 48;
        int fpsNumerator = 25;
        int fpsDenominator = 1;
        // 0 (smallest) to 63 (best).
        int quality = 48;
        int keyframeInterval = 64;
        int serial = 0x5eed;
    };

    // The headers are written at once; Ok() tells whether the encoder
    // accepted the format.
    explicit TheoraWriter(const Format& format);
    ~TheoraWriter();
    TheoraWriter(const TheoraWriter&) = delete;
    TheoraWriter& operator=(const TheoraWriter&) = delete;

    bool Ok() const { return ok_; }
    // Adds a picture of the format's size shown for one frame, followed by
    // `repeats` frames that repeat it (packets without data).
    bool AddFrame(const YuvPicture& picture, int repeats = 0);
    // Marks the last frame as the end of the stream and writes the final
    // page; the bytes are complete afterwards.
    bool Finish();

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    bool WriteFile(const std::string& path) const;

private:
    struct Pending {
        std::vector<uint8_t> planes[3];
        int repeats = 0;
    };
    struct OggState;

    bool Encode(const Pending& frame, bool last);
    void WritePages(bool flush);

    Format format_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    th_enc_ctx* encoder_ = nullptr;
    std::unique_ptr<OggState> ogg_;
    bool ok_ = false;
    bool finished_ = false;
    bool hasPending_ = false;
    Pending pending_;
    std::vector<uint8_t> bytes_;
};

} // namespace moviegen

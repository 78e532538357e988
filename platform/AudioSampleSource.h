#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

struct sf_private_tag;

// A decoder over one audio file (WAV, FLAC, Ogg Vorbis; the format is found
// from the contents). Samples come out as interleaved signed 16-bit frames.
// A streamed sound reads its source while it plays, so one source feeds at
// most one streamed sound.
class AudioSampleSource : public ph::RefCounter {
public:
    // Opens and checks the file. A missing, unreadable or malformed file, or
    // one with other than one or two channels, writes an error line and
    // gives null. The result has a count of 1.
    static AudioSampleSource* Open(const ph::string& path);

    ~AudioSampleSource() override;

    const ph::string& GetPath() const { return path_; }
    int GetSampleRate() const { return sampleRate_; }
    int GetChannelCount() const { return channels_; }
    // Length in sample frames as the file declares it.
    int64_t GetFrameCount() const { return frameCount_; }

    // Reads up to `frames` frames at the read position into `out` (room for
    // frames x channels samples). Returns the frames read: 0 at the end, -1
    // when the data cannot be decoded (the reason is in GetLastError).
    int64_t ReadFrames(int16_t* out, int64_t frames);
    bool Seek(int64_t frame);
    ph::string GetLastError() const;

private:
    AudioSampleSource(sf_private_tag* file, const ph::string& path, int sampleRate, int channels,
                      int64_t frameCount);

    sf_private_tag* file_;
    ph::string path_;
    int sampleRate_;
    int channels_;
    int64_t frameCount_;
    std::vector<float> floats_;
};

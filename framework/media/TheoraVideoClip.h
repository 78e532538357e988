#pragma once

#include "foundation/IInputStream.h"
#include "foundation/Pointer.h"
#include "framework/media/VideoClip.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace wf {

// An Ogg Theora video read from a stream: the constructor finds the Theora
// stream among the file's logical streams, reads its headers and decodes the
// first frames; afterwards each request decodes ahead, keeping up to
// kQueueLength frames ready. The Ogg and Theora libraries stay behind the
// implementation file.
class TheoraVideoClip : public VideoClip {
public:
    static constexpr size_t kQueueLength = 10;
    // Pictures larger than this are refused before anything is allocated for
    // them (frames, textures, the decoder's own buffers).
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int64_t kMaxPicturePixels = 2048 * 2048;

    // A new clip reading `stream`, which it keeps. `hasAudio` is only stored.
    static ph::Pointer<TheoraVideoClip> Create(ph::IInputStream* stream, bool hasAudio);

    ~TheoraVideoClip() override;

    bool IsValid() override;
    void GetSize(int& width, int& height) override;
    bool IsFinished() override;
    void CopyFrameAt(float time, void* pixels, int pitch) override;
    ph::Pointer<VideoFrame> GetFrameAt(float time) override;

    bool HasAudio() const { return hasAudio_; }
    // Frames per second as the stream gives it.
    double GetFrameRate() const;
    // Frames decoded and waiting.
    size_t GetQueuedFrames() const;

private:
    // The input, the Ogg and Theora state and the decoded frames.
    class Decoder;

    TheoraVideoClip(ph::IInputStream* stream, bool hasAudio);

    bool hasAudio_ = false;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace wf

#pragma once

#include "foundation/IInputStream.h"
#include "foundation/Pointer.h"
#include "framework/media/OggStream.h"
#include "framework/media/VideoClip.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <array>
#include <map>
#include <vector>

namespace wf {

// An Ogg Theora video read from a stream: the constructor finds the Theora
// stream among the file's logical streams, reads its headers and decodes the
// first frames; afterwards each request decodes ahead, keeping up to
// kQueueLength frames ready.
class TheoraVideoClip : public VideoClip {
public:
    static constexpr size_t kQueueLength = 10;
    // Pictures larger than this are refused before anything is allocated for
    // them (frames, textures, the decoder's own buffers).
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int64_t kMaxPicturePixels = 2048 * 2048;

    // A new clip (count 1) reading `stream`, which it keeps. `hasAudio` is
    // only stored.
    static TheoraVideoClip* Create(ph::IInputStream* stream, bool hasAudio);

    ~TheoraVideoClip() override;

    bool IsValid() override { return decoder_ != nullptr; }
    void GetSize(int& width, int& height) override;
    bool IsFinished() override { return endOfStream_ && queued_ == 0; }
    void CopyFrameAt(float time, void* pixels, int pitch) override;
    ph::Pointer<VideoFrame> GetFrameAt(float time) override;

    bool HasAudio() const { return hasAudio_; }
    // Frames per second as the stream gives it.
    double GetFrameRate() const;
    // Frames decoded and waiting.
    size_t GetQueuedFrames() const { return queued_; }

private:
    TheoraVideoClip(ph::IInputStream* stream, bool hasAudio);

    // Reads one chunk of the input into the sync state; false at its end.
    bool ReadChunk();
    // The next page of the input, or false when the input is exhausted.
    bool NextPage(ogg_page& page);
    void ReadHeaders();
    // The next packet of the Theora stream, reading pages as needed.
    bool NextPacket(ogg_packet& packet);
    void DecodePacket(ogg_packet& packet);
    void FillQueue();
    // A frame no one else holds, or a new one.
    ph::Pointer<VideoFrame> TakeFreeFrame();
    void PackPicture(VideoFrame& frame);
    // The frame number due at `time` seconds.
    uint32_t FrameNumberAt(float time) const;
    ph::Pointer<VideoFrame>& Oldest() { return queue_[queueStart_]; }
    ph::Pointer<VideoFrame> PopOldest();

    ph::Pointer<ph::IInputStream> stream_;
    bool hasAudio_ = false;
    ogg_sync_state sync_;
    OggStream* theoraStream_ = nullptr; // one of streams_
    std::map<int, ph::Pointer<OggStream>> streams_;
    th_info info_;
    th_comment comment_;
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool endOfStream_ = false;
    uint32_t nextFrameNumber_ = 0;
    // Packets were lost: frame numbers are unknown until a packet that
    // carries its own.
    bool lostData_ = false;
    int64_t lastRequested_ = -1;
    // Oldest first, from queue_[queueStart_]: a ring, so that playing
    // allocates nothing.
    std::array<ph::Pointer<VideoFrame>, kQueueLength> queue_;
    size_t queueStart_ = 0;
    size_t queued_ = 0;
    // Every frame made so far; the queue and callers hold some of them, the
    // rest are reused, so decoding allocates nothing once playback runs.
    std::vector<ph::Pointer<VideoFrame>> frames_;
    th_ycbcr_buffer picture_;
};

} // namespace wf

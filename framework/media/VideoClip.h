#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "framework/media/VideoFrame.h"

#include <cstdint>

namespace wf {

// A video decoded forward only, asked for the frame due at a playback time.
class VideoClip : public ph::RefCounter {
public:
    ~VideoClip() override = default;

    // False when the input held no playable video; nothing else works then.
    virtual bool IsValid() = 0;
    // The picture size in pixels.
    virtual void GetSize(int& width, int& height) = 0;
    // True once every frame of the input has been handed out or passed over.
    virtual bool IsFinished() = 0;
    // The frame due at `time` seconds, converted to 32-bit XRGB into
    // `pixels` (rows `pitch` bytes apart); nothing is written when no new
    // frame is due.
    virtual void CopyFrameAt(float time, void* pixels, int pitch) = 0;
    // The frame due at `time` seconds when it was not handed out before, or
    // null.
    virtual ph::Pointer<VideoFrame> GetFrameAt(float time) = 0;
};

} // namespace wf

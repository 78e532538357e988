/*
 * Tracks one frame's recording: Start resets the state, each Put notes what the frame depends on,
 * and EndFrame compares the finished frame with the one shown before and swaps it in as the shown
 * frame.
 */
#include "platform/FrameRecording.h"

namespace platform {

void FrameRecording::Start(int width, int height, bool depthBuffer)
{
    frame_.Clear();
    recording_ = true;
    frameIntact_ = true;
    covers_ = false;
    drawn_ = false;
    width_ = width;
    height_ = height;
    depthBuffer_ = depthBuffer;
    viewport_ = {0, 0, 0, 0};
    vertexBuffer_ = nullptr;
    indexBuffer_ = nullptr;
    severalIndexBuffers_ = false;
    readsTargetAlpha_ = false;
}

void FrameRecording::Track(const recorded::Blend& blend)
{
    // Either factor reading the target's alpha marks the frame, and EndFrame carries that mark
    // over to the shown frame.
    for (BlendFactor factor : {blend.source, blend.target}) {
        if (factor == BlendFactor::TargetAlpha || factor == BlendFactor::InverseTargetAlpha)
            readsTargetAlpha_ = true;
    }
}

void FrameRecording::Track(const recorded::IndexBuffer& buffer)
{
    // Binding the same buffer again or binding null changes nothing; a second distinct buffer sets
    // the several flag, after which ReadsInPlace matches any buffer.
    if (!buffer.buffer || buffer.buffer == indexBuffer_)
        return;
    if (indexBuffer_)
        severalIndexBuffers_ = true;
    indexBuffer_ = buffer.buffer;
}

void FrameRecording::Put(const recorded::Draw& draw, const unsigned char* vertices)
{
    frame_.Put(recorded::TagOf<recorded::Draw, recorded::Commands>::value);
    frame_.Put(draw);
    frame_.PutBytes(vertices, static_cast<size_t>(draw.vertexBytes));
    Track(draw);
}

void FrameRecording::Track(const recorded::Clear& clear)
{
    // The viewport is also the scissor: a clear reaches only inside it.
    if (!drawn_ && viewport_.x == 0 && viewport_.y == 0 && viewport_.width == width_ &&
        viewport_.height == height_ && (clear.depth || !depthBuffer_))
        covers_ = true;
}

bool FrameRecording::EndFrame()
{
    // A repeat needs this frame whole and covering, a valid shown frame, and equal bytes.
    const bool whole = recording_ && frameIntact_ && covers_;
    const bool repeat = whole && shownValid_ && frame_ == shown_;
    if (repeat)
        ++repeatedFrames_;
    recording_ = false;
    // After the swap, frame_ holds the old shown bytes until the next Start clears them.
    shown_.Swap(frame_);
    shownValid_ = whole;
    shownIndexBuffer_ = indexBuffer_;
    shownSeveralIndexBuffers_ = severalIndexBuffers_;
    shownReadsTargetAlpha_ = readsTargetAlpha_;
    return repeat;
}

} // namespace platform

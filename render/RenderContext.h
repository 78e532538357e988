#pragma once

#include "foundation/Rect.h"
#include "foundation/Vector.h"

#include <cstdint>

class Engine;

namespace pr {

// The application's one frame context: numbers the frames, opens each frame's
// scene on the engine core and clears it, scales clip rectangles from logical
// screen pixels to window pixels and forwards group markers.
//
// The application creates it at start-up (it becomes Instance()), writes the
// screen scale and deletes it at exit. A frame runs:
//     if (context->BeginFrame()) {
//         ... draw with GetFrameNumber() as the frame stamp ...
//         context->EndFrame();
//     }
class RenderContext {
public:
    // Frames are numbered 1 to kFrameNumberLimit, then from 1 again.
    static constexpr int32_t kFrameNumberLimit = 1000;

    // The new context becomes the process-wide one.
    RenderContext();
    virtual ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // The process-wide context, or null before start-up and after exit.
    static RenderContext* Instance();

    // Counts the frame, begins the engine scene and clears it to the clear
    // colour. On success the frame holds one engine reference (FrameEngine())
    // until EndFrame; on failure (device lost, a scene already open) it holds
    // none and the frame is to be skipped.
    bool BeginFrame();
    // Ends the engine scene (which presents) and gives back the frame's
    // engine reference; does nothing when no frame is open.
    void EndFrame();
    // The engine reference taken for the frame being drawn, or null outside
    // a frame.
    static Engine* FrameEngine();

    // Number of the frame being drawn, 1 to kFrameNumberLimit; 0 before the
    // first frame.
    int32_t GetFrameNumber() const { return frameNumber_; }

    // Clips all following drawing to the rectangle, given in logical screen
    // pixels; a negative width or height covers the pixels on the other side
    // of x or y.
    void SetClipRect(const ph::Rect_t<int32_t>& rect);
    // Drawing covers the whole target again.
    void ResetClipRect();

    // Markers around the drawing of a grouped subtree.
    void BeginGroup();
    void EndGroup();

    // Window size divided by the logical screen size, per axis.
    ph::Vector<float> GetScale() const { return ph::Vector<float>(scaleX_, scaleY_); }
    void SetScale(const ph::Vector<float>& scale);

    uint32_t GetClearColor() const { return clearColor_; }

    // The engine's clip rectangle for a logical one: a negative size is
    // flipped to the other side, then x and w are scaled by scaleX, y and h
    // by scaleY, each truncated toward zero (values beyond the integer range
    // saturate; NaN gives 0).
    static ph::Rect_t<int32_t> ScaleClipRect(const ph::Rect_t<int32_t>& rect, float scaleX,
                                             float scaleY);

private:
    int32_t frameNumber_ = 0;
    uint32_t clearColor_ = 0xFF000000u;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

} // namespace pr

/*
 * Keeps the process-wide frame context and the open frame's engine reference in two file globals.
 * BeginFrame takes a reference and opens a scene, EndFrame closes it and releases the reference,
 * and FrameEngine exposes it in between. Clip and group calls take their own short-lived reference
 * each. Clip rectangles go through ScaleClipRect, which flips, scales and saturates them into
 * window pixels.
 */
#include "render/RenderContext.h"

#include "render/EngineReference.h"

#include <cmath>
#include <limits>

namespace pr {

namespace {

RenderContext* g_renderContext = nullptr;
// The reference BeginFrame took for the frame being drawn.
Engine* g_frameEngine = nullptr;

int32_t SaturateToInt32(double value)
{
    // A NaN compares unequal to itself, so it is caught here before any comparison or cast.
    if (!(value == value))
        return 0;
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    // Both limits are exact in a double, and casting a value beyond them would be undefined, hence
    // the explicit saturation.
    if (value >= kMax)
        return std::numeric_limits<int32_t>::max();
    if (value <= kMin)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value); // truncates toward zero
}

} // namespace

RenderContext::RenderContext()
{
    g_renderContext = this;
}

RenderContext::~RenderContext()
{
    // Only the registered context clears the pointer, so destroying another instance leaves the
    // current one reachable.
    if (g_renderContext == this)
        g_renderContext = nullptr;
}

RenderContext* RenderContext::Instance()
{
    return g_renderContext;
}

Engine* RenderContext::FrameEngine()
{
    return g_frameEngine;
}

bool RenderContext::BeginFrame()
{
    // Counted before the open-frame check, so skipped frames still advance the number; after 1000
    // the next frame is 1.
    if (++frameNumber_ > kFrameNumberLimit)
        frameNumber_ = 1;

    // A frame left open (EndFrame never called) keeps its scene; the engine
    // refuses a second one, and this frame is skipped without a second
    // reference.
    if (g_frameEngine)
        return false;

    Engine* engine = Engine_Create();
    if (!engine)
        return false;
    g_frameEngine = engine;
    if (!engine->Gfx_BeginScene(nullptr)) {
        g_frameEngine = nullptr;
        engine->Release();
        return false;
    }
    engine->Gfx_Clear(clearColor_);
    return true;
}

void RenderContext::EndFrame()
{
    Engine* engine = g_frameEngine;
    if (!engine)
        return;
    engine->Gfx_EndScene();
    // The global is cleared before Release so FrameEngine never hands out a reference already
    // given back.
    g_frameEngine = nullptr;
    engine->Release();
}

void RenderContext::SetScale(const ph::Vector<float>& scale)
{
    scaleX_ = scale.x;
    scaleY_ = scale.y;
}

ph::Rect_t<int32_t> RenderContext::ScaleClipRect(const ph::Rect_t<int32_t>& rect, float scaleX,
                                                 float scaleY)
{
    // 64-bit so that flipping the most negative size cannot overflow.
    int64_t x = rect.x;
    int64_t y = rect.y;
    int64_t w = rect.width;
    int64_t h = rect.height;
    // Example: rect (100, 50, -40, 20) at scale 1.5 becomes x 60, w 40, then (90, 75, 60, 30).
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return ph::Rect_t<int32_t>(SaturateToInt32(static_cast<double>(x) * scaleX),
                               SaturateToInt32(static_cast<double>(y) * scaleY),
                               SaturateToInt32(static_cast<double>(w) * scaleX),
                               SaturateToInt32(static_cast<double>(h) * scaleY));
}

void RenderContext::SetClipRect(const ph::Rect_t<int32_t>& rect)
{
    const ph::Rect_t<int32_t> scaled = ScaleClipRect(rect, scaleX_, scaleY_);
    EngineReference engine;
    if (engine)
        engine->Gfx_SetClipping(scaled.x, scaled.y, scaled.width, scaled.height);
}

void RenderContext::ResetClipRect()
{
    EngineReference engine;
    if (engine)
        engine->Gfx_SetClipping(0, 0, 0, 0);
}

void RenderContext::BeginGroup()
{
    EngineReference engine;
    if (engine)
        engine->Gfx_BeginGroup();
}

void RenderContext::EndGroup()
{
    EngineReference engine;
    if (engine)
        engine->Gfx_EndGroup();
}

} // namespace pr

#pragma once

#include "platform/GpuBuffer.h"
#include "platform/GpuDepthBuffer.h"
#include "platform/GpuTexture.h"
#include "platform/Matrix4.h"
#include "platform/PixelFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Window;

// How the device presents: the back buffer the game draws into and how it
// reaches the window. Defaults: an 800 x 600 32-bit back buffer, windowed,
// presented at once, no depth buffer.
struct PresentationSettings {
    int width = 800;
    int height = 600;
    PixelFormat format = PixelFormat::X8R8G8B8;
    // Full screen (false) shows the back buffer scaled into a desktop-sized
    // window; placing the window is the window's job.
    bool windowed = true;
    // Present on the vertical sync.
    bool vsync = false;
    // A 16-bit depth buffer beside the back buffer.
    bool depthBuffer = false;
};

// What the driver says about itself.
struct AdapterInfo {
    std::string driver;
    std::string description;
    int version[4] = {0, 0, 0, 0}; // most significant first
    int maxSimultaneousTextures = 0;
};

enum class DeviceStatus {
    Ready,
    Lost,       // nothing can be drawn; try again later
    NeedsReset, // Reset must be called before drawing again
};

// Factors of the blend: colour = source x src + target x dst.
enum class BlendFactor {
    Zero,
    One,
    SourceColor,
    InverseSourceColor,
    SourceAlpha,
    InverseSourceAlpha,
    TargetAlpha,
    InverseTargetAlpha,
    TargetColor,
    InverseTargetColor,
};

// How stage 0 joins its texture's colour with the vertex colour.
enum class ColorOperation {
    Modulate, // texture x vertex colour
    Add,      // texture + vertex colour, saturated
};

enum class Primitive {
    LineList,     // two vertices a line
    TriangleList, // three vertices a triangle
    IndexedQuads, // four vertices a quad, drawn through the index buffer
};

// The 2D drawing device behind the engine: a back buffer, render targets,
// textures, one vertex and one index buffer, and two texture stages whose
// fixed behaviour is
//   stage 0: texture x vertex colour (or +, see ColorOperation) for colour,
//            texture x vertex alpha for alpha; without a texture the vertex
//            colour passes through;
//   stage 1: when it has a texture and is switched on, colour (and, when
//            asked, alpha) multiplied by its texture, sampled at its own
//            coordinates through a scale-and-offset transform, clamped,
//            point-sampled;
//   then pixels with alpha below 1/255 are dropped and the rest blended.
// Pixel placement: a quad from (0, 0) to (w, h) drawn with an identity view
// and a projection from Matrix4::Orthographic(0, W, 0, H, 0, 1) covers the
// pixels 0..w-1 and 0..h-1 with row 0 at the top, and a point-sampled
// texture of that size maps texel to pixel.
//
// Every state persists until it is set again or the device is reset. A
// reset returns all state to: blend One/Zero, depth writes on, depth test
// off, stage 0 modulating with point sampling and wrapping, stage 1 off, no
// textures, no buffers, the back buffer as target with the whole of it as
// viewport, identity transforms.
class GraphicsDevice {
public:
    // The OpenGL device for the window (made for OpenGL). Null, with the
    // reason in error, when it cannot be made.
    static std::unique_ptr<GraphicsDevice> Create(Window& window,
                                                  const PresentationSettings& settings,
                                                  std::string* error = nullptr);
    // Clears the window to black when a device draws into it; nothing
    // otherwise.
    static void PaintWindowBlack(Window& window);

    virtual ~GraphicsDevice() = default;

    virtual AdapterInfo GetAdapterInfo() const = 0;

    // --- Presentation -------------------------------------------------------
    virtual DeviceStatus CheckStatus() = 0;
    // Takes new presentation settings and returns all state to its defaults.
    // Fails while buffers, render targets or depth buffers of this device
    // are alive; the device then still needs a reset.
    virtual bool Reset(const PresentationSettings& settings) = 0;
    virtual const PresentationSettings& GetSettings() const = 0;
    // Test hook: the device is lost for the next lostChecks status checks,
    // then needs a reset.
    virtual void SimulateLoss(int lostChecks) = 0;

    // Waits until everything sent so far is drawn.
    virtual void Finish() = 0;
    // Shows the back buffer in the window.
    virtual bool Present() = 0;
    // The back buffer's pixels, rows top to bottom.
    virtual bool ReadBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) = 0;

    // --- Resources ----------------------------------------------------------
    virtual std::unique_ptr<GpuBuffer> CreateVertexBuffer(size_t bytes) = 0;
    virtual std::unique_ptr<GpuBuffer> CreateIndexBuffer(size_t bytes) = 0; // 16-bit indices
    // levels 0 makes the full chain down to 1 x 1.
    virtual std::unique_ptr<GpuTexture> CreateTexture(int width, int height, PixelFormat format,
                                                       int levels) = 0;
    virtual std::unique_ptr<GpuTexture> CreateRenderTarget(int width, int height,
                                                           PixelFormat format) = 0;
    virtual std::unique_ptr<GpuDepthBuffer> CreateDepthBuffer(int width, int height) = 0;

    // --- Output -------------------------------------------------------------
    // Draw into a render-target texture (with a depth buffer or null), or
    // into the back buffer for a null colour. The viewport becomes the whole
    // of the new target. False for a texture that is not a render target.
    virtual bool SetRenderTarget(GpuTexture* color, GpuDepthBuffer* depth) = 0;
    // Drawing and clearing stay inside this rectangle of the target (row 0
    // at the top). Its size may be 0.
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    // Clears the viewport to the ARGB colour, and the depth to 1 when asked.
    virtual void Clear(uint32_t color, bool depth) = 0;

    // --- Fixed stages -------------------------------------------------------
    virtual void SetView(const Matrix4& view) = 0;
    virtual void SetProjection(const Matrix4& projection) = 0;
    virtual void SetBlendFactors(BlendFactor source, BlendFactor target) = 0;
    virtual void SetDepthWrite(bool on) = 0;
    virtual void SetDepthTest(bool on) = 0; // less-or-equal
    virtual void SetStage0Operation(ColorOperation operation) = 0;
    virtual void SetStage0Sampling(bool linear, bool clamp) = 0;
    // Stage 1 multiplies colour (color) and alpha (alpha) by its texture.
    virtual void SetStage1Modulation(bool color, bool alpha) = 0;
    // Stage 1 coordinates become (u x scaleU + offsetU, v x scaleV + offsetV).
    virtual void SetStage1Transform(float scaleU, float scaleV, float offsetU,
                                    float offsetV) = 0;
    // stage 0 or 1; null unbinds.
    virtual void SetTexture(int stage, GpuTexture* texture) = 0;

    // --- Geometry -----------------------------------------------------------
    // Vertices are GpuVertex records.
    virtual void SetVertexBuffer(GpuBuffer* buffer) = 0;
    virtual void SetIndexBuffer(GpuBuffer* buffer) = 0;
    // Draws count primitives from the start of the vertex buffer.
    virtual void Draw(Primitive primitive, int count) = 0;
};

} // namespace platform

#pragma once

#include "platform/FrameRecording.h"
#include "platform/GlContextState.h"
#include "platform/GlShaderProgram.h"
#include "platform/GraphicsDevice.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class GlBuffer;
class GlTexture;

// The graphics device over an OpenGL 3.3 core context on an SDL window. The
// game draws into a back-buffer framebuffer of the presentation size; Present
// scales it into the window, keeping its shape (bars fill the rest), and
// swaps. Drawing into the back buffer is recorded and run at Present, where
// a frame the same as the one shown before is not drawn again (see
// FrameRecording).
class GlGraphicsDevice final : public GraphicsDevice {
public:
    static std::unique_ptr<GlGraphicsDevice> Create(Window& window,
                                                    const PresentationSettings& settings,
                                                    std::string* error);
    // The live device drawing into this window, or null.
    static GlGraphicsDevice* ForWindow(const Window& window);
    ~GlGraphicsDevice() override;

    void PaintBlack();
    // How many presented frames repeated the one before and were not drawn
    // again.
    uint64_t GetRepeatedFrameCount() const { return recording_.RepeatedFrames(); }

    AdapterInfo GetAdapterInfo() const override;

    DeviceStatus CheckStatus() override;
    bool Reset(const PresentationSettings& settings) override;
    const PresentationSettings& GetSettings() const override { return settings_; }
    void SimulateLoss(int lostChecks) override;
    void Finish() override;
    bool Present() override;
    bool ReadBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) override;

    std::unique_ptr<GpuBuffer> CreateVertexBuffer(size_t bytes) override;
    std::unique_ptr<GpuBuffer> CreateIndexBuffer(size_t bytes) override;
    std::unique_ptr<GpuTexture> CreateTexture(int width, int height, PixelFormat format,
                                              int levels) override;
    std::unique_ptr<GpuTexture> CreateRenderTarget(int width, int height,
                                                   PixelFormat format) override;
    std::unique_ptr<GpuDepthBuffer> CreateDepthBuffer(int width, int height) override;

    bool SetRenderTarget(GpuTexture* color, GpuDepthBuffer* depth) override;
    void SetViewport(int x, int y, int width, int height) override;
    void Clear(uint32_t color, bool depth) override;

    void SetView(const Matrix4& view) override;
    void SetProjection(const Matrix4& projection) override;
    void SetBlendFactors(BlendFactor source, BlendFactor target) override;
    void SetDepthWrite(bool on) override;
    void SetDepthTest(bool on) override;
    void SetStage0Operation(ColorOperation operation) override;
    void SetStage0Sampling(bool linear, bool clamp) override;
    void SetStage1Modulation(bool color, bool alpha) override;
    void SetStage1Transform(float scaleU, float scaleV, float offsetU, float offsetV) override;
    void SetTexture(int stage, GpuTexture* texture) override;

    void SetVertexBuffer(GpuBuffer* buffer) override;
    void SetIndexBuffer(GpuBuffer* buffer) override;
    void Draw(Primitive primitive, int count) override;

private:
    GlGraphicsDevice(Window& window, SDL_Window* sdlWindow, void* context);

    bool Start(const PresentationSettings& settings, std::string* error);
    bool MakeBackBuffer(const PresentationSettings& settings);
    void ReleaseBackBuffer();
    void ResetState();
    void BindDrawTarget();
    void ApplyUniforms();
    void ApplySamplerLevels();
    // Scales the back buffer into the window and swaps.
    bool ShowBackBuffer();
    // A whole frame may be drawn straight into the window, sparing the copy
    // out of the back buffer (which waits for the frame to be drawn).
    bool CanDrawIntoWindow() const;
    void DrawIntoWindow(const CommandStream& frame);
    // Draws the last frame into the back buffer when it went only to the
    // window and something is about to need it there.
    void CatchUpBackBuffer();
    void WaitForShownFrame();
    // After the window changed size, swaps once (black) so that its GL
    // framebuffer takes the new size before a frame is laid out for it.
    void FollowWindowSize();

    // Each command runs through one of these, recorded or not.
    void Apply(const recorded::Viewport& command);
    void Apply(const recorded::Clear& command);
    void Apply(const recorded::View& command);
    void Apply(const recorded::Projection& command);
    void Apply(const recorded::Blend& command);
    void Apply(const recorded::DepthWrite& command);
    void Apply(const recorded::DepthTest& command);
    void Apply(const recorded::Stage0Operation& command);
    void Apply(const recorded::Stage0Sampling& command);
    void Apply(const recorded::Stage1Modulation& command);
    void Apply(const recorded::Stage1Transform& command);
    void Apply(const recorded::Texture& command);
    void Apply(const recorded::VertexBuffer& command);
    void Apply(const recorded::IndexBuffer& command);
    // Null vertices: the vertex buffer's own last bytes.
    void Apply(const recorded::Draw& command, const unsigned char* vertices);
    // Records the command while a frame is recorded, else runs it.
    template <class Command>
    void Issue(const Command& command);

    static void BeforeResourceChange(void* device, const GpuBuffer* written);
    // Starts recording the next frame when it is drawn into the back buffer.
    void StartRecording();
    // Runs what was recorded and draws the rest of the frame as it comes.
    void Flush();
    void Replay(const CommandStream& stream);

    Window& window_;
    SDL_Window* sdlWindow_;
    void* context_; // SDL_GLContext
    std::shared_ptr<GlContextState> state_;
    PresentationSettings settings_;

    GlShaderProgram program_;
    GLuint vertexArray_ = 0;
    GLuint samplers_[2] = {0, 0};
    GLuint backFramebuffer_ = 0;
    GLuint backColor_ = 0;
    GLuint backDepth_ = 0;
    GLuint targetFramebuffer_ = 0;

    // The window keeps colours (and alpha) with the back buffer's bits, so
    // a frame drawn into either gives the same picture (alpha only matters
    // to a frame that blends with the target's).
    bool windowColorLikeBackBuffer_ = false;
    bool windowAlphaLikeBackBuffer_ = false;
    // Replaying into the window: rows count from the bottom there.
    bool intoWindow_ = false;
    // The last frame was drawn only into the window; the back buffer holds
    // the one before (the recording can draw the last one again).
    bool backBufferBehind_ = false;
    // The window's drawable size at the last swap: the size its GL
    // framebuffer has.
    int swappedWidth_ = 0;
    int swappedHeight_ = 0;
    int lostChecks_ = 0;
    bool needsReset_ = false;

    // Current state, so that only changes reach the driver.
    Matrix4 view_;
    Matrix4 projection_;
    bool transformDirty_ = true;
    BlendFactor blendSource_ = BlendFactor::One;
    BlendFactor blendTarget_ = BlendFactor::Zero;
    bool depthWrite_ = true;
    bool depthTest_ = false;
    ColorOperation stage0Operation_ = ColorOperation::Modulate;
    bool stage1Color_ = false;
    bool stage1Alpha_ = false;
    float stage1Transform_[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    bool stage1TransformDirty_ = true;
    int mode_ = -1;
    GlShaderProgram::Variant* current_ = nullptr;
    // Bumped on every change; each program remembers the values it holds.
    uint32_t transformVersion_ = 1;
    uint32_t stage1Version_ = 1;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
    bool samplingLinear_ = false;
    bool samplingClamp_ = false;
    GLint minFilter_ = 0; // stage 0's, as last set

    FrameRecording recording_;
    // Signalled once the GL has drawn and shown the last frame (a GLsync).
    void* shownFrameDone_ = nullptr;
};

} // namespace platform

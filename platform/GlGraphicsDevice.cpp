/*
 * Drives an OpenGL 3.3 core context on an SDL window: drawing goes into an offscreen back-buffer
 * framebuffer, and Present blits it, fitted and flipped, into the window. Setters go through
 * Issue, which appends a command to the frame recording while one is active and otherwise applies
 * it to GL through the matching Apply overload. Flush, Present and resource changes run the
 * recording by replaying it through those same overloads. Present can reuse a repeated frame, or
 * draw a recorded frame straight into the window when the window's framebuffer matches the back
 * buffer; it then marks the back buffer behind, and CatchUpBackBuffer replays the frame into it
 * later. Resources share a GlContextState whose beforeChange hook calls back into the device.
 */
#include "platform/GlGraphicsDevice.h"

#include "platform/GlBuffer.h"
#include "platform/GlDepthBuffer.h"
#include "platform/GlTexture.h"
#include "platform/GpuVertex.h"
#include "platform/VideoSystem.h"
#include "platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// Each device is listed from its constructor to its destructor; ForWindow searches this list by
// window.
std::vector<GlGraphicsDevice*>& LiveDevices()
{
    // Never destroyed: an engine core kept until the process ends (the texts
    // store holds one) closes its window and device during the exit.
    static auto* devices = new std::vector<GlGraphicsDevice*>;
    return *devices;
}

GLenum ToGl(BlendFactor factor)
{
    switch (factor) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SourceColor: return GL_SRC_COLOR;
    case BlendFactor::InverseSourceColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SourceAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::TargetAlpha: return GL_DST_ALPHA;
    case BlendFactor::InverseTargetAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::TargetColor: return GL_DST_COLOR;
    case BlendFactor::InverseTargetColor: return GL_ONE_MINUS_DST_COLOR;
    }
    // A value outside the enumeration falls back to GL_ONE.
    return GL_ONE;
}

GLenum BackBufferFormat(PixelFormat format)
{
    switch (format) {
    // The 16-bit formats get the matching GL renderbuffer format; X1R5G5B5 takes GL_RGB5_A1, and
    // every other format takes 8-bit RGBA.
    case PixelFormat::R5G6B5: return GL_RGB565;
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: return GL_RGB5_A1;
    default: return GL_RGBA8;
    }
}

// Bits of red, green, blue and alpha of an attachment of the bound draw
// framebuffer.
std::array<GLint, 4> ColorBits(GLenum attachment)
{
    // Each of the four component sizes is queried in turn; an attachment that cannot be queried
    // leaves its entries at 0.
    std::array<GLint, 4> bits{};
    const GLenum names[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i)
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, names[i], &bits[i]);
    return bits;
}

// Whether the window's framebuffer keeps colours, and alpha, with the bits
// of the bound back buffer.
void CompareWindowWithBackBuffer(bool& color, bool& alpha)
{
    // The back buffer must be bound on the draw target when this runs. Its binding is saved so it
    // can be restored after the default framebuffer is queried.
    const std::array<GLint, 4> back = ColorBits(GL_COLOR_ATTACHMENT0);
    GLint backFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The default framebuffer names its colour buffer GL_FRONT_LEFT or GL_BACK_LEFT, depending on
    // which buffer it draws to.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    const GLenum windowColor =
        drawBuffer == GL_FRONT || drawBuffer == GL_FRONT_LEFT ? GL_FRONT_LEFT : GL_BACK_LEFT;
    const std::array<GLint, 4> window = ColorBits(windowColor);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(backFramebuffer));
    // Any error raised by the queries counts as a mismatch, so CanDrawIntoWindow will not choose
    // the window.
    bool errors = false;
    while (glGetError() != GL_NO_ERROR)
        errors = true;
    // Red must have bits, and red, green and blue must match: a back buffer of 5, 6, 5 against a
    // window of 8, 8, 8 gives false.
    color = !errors && back[0] > 0 && std::equal(back.begin(), back.begin() + 3, window.begin());
    alpha = color && back[3] == window[3];
}

// Up to four numbers from a version text such as "4.5 (Core Profile) Mesa 22.3.6".
void ParseVersion(const char* text, int version[4])
{
    // "4.5 (Core Profile) Mesa 22.3.6" yields 4, 5, 22, 3; reading stops at four numbers, and
    // entries not reached keep what the caller put there.
    int count = 0;
    for (const char* p = text; p && *p && count < 4;) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        int value = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            // Clamping each step keeps a long run of digits from overflowing: "99999" gives 65535.
            value = std::min(value * 10 + (*p - '0'), 0xFFFF);
            ++p;
        }
        version[count++] = value;
    }
}

std::string GlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    // glGetString returns null on error, which becomes an empty string here.
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

std::unique_ptr<GlGraphicsDevice> GlGraphicsDevice::Create(Window& window,
                                                           const PresentationSettings& settings,
                                                           std::string* error)
{
    if (!StartVideo(error))
        return nullptr;
    SDL_Window* sdlWindow = window.GetSdlWindow();
    // These attributes apply to the next context created: a core 3.3, double-buffered context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    // From here the device owns the context; if Start fails, the destructor releases it.
    std::unique_ptr<GlGraphicsDevice> device(new GlGraphicsDevice(window, sdlWindow, context));
    if (!device->Start(settings, error))
        return nullptr;
    return device;
}

GlGraphicsDevice* GlGraphicsDevice::ForWindow(const Window& window)
{
    for (GlGraphicsDevice* device : LiveDevices()) {
        if (&device->window_ == &window)
            return device;
    }
    return nullptr;
}

GlGraphicsDevice::GlGraphicsDevice(Window& window, SDL_Window* sdlWindow, void* context)
    : window_(window), sdlWindow_(sdlWindow), context_(context),
      state_(std::make_shared<GlContextState>()), view_(Matrix4::Identity()),
      projection_(Matrix4::Identity())
{
    LiveDevices().push_back(this);
}

GlGraphicsDevice::~GlGraphicsDevice()
{
    auto& devices = LiveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    window_.SetPictureSize(0, 0);
    // The context must be current for the deletions below to act on it.
    SDL_GL_MakeCurrent(sdlWindow_, context_);
    // What was recorded and not shown is dropped with the device.
    recording_.Stop();
    WaitForShownFrame();
    // Resources destroyed later must not call back into this device.
    state_->beforeChange = nullptr;
    state_->device = nullptr;
    ReleaseBackBuffer();
    glDeleteFramebuffers(1, &targetFramebuffer_);
    glDeleteFramebuffers(1, &state_->readFramebuffer);
    glDeleteSamplers(2, samplers_);
    glDeleteVertexArrays(1, &vertexArray_);
    program_.Release();
    // Resources still held elsewhere skip their GL calls from now on.
    state_->alive = false;
    SDL_GL_MakeCurrent(sdlWindow_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool GlGraphicsDevice::Start(const PresentationSettings& settings, std::string* error)
{
    // Every GL call below needs this context current.
    if (SDL_GL_MakeCurrent(sdlWindow_, context_) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    // The first binding gives the window's GL framebuffer its size.
    window_.GetDrawableSize(swappedWidth_, swappedHeight_);
    if (!program_.Build(error))
        return false;
    // Resources now call BeforeResourceChange before they change or go.
    state_->beforeChange = &GlGraphicsDevice::BeforeResourceChange;
    state_->device = this;
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenSamplers(2, samplers_);
    glGenFramebuffers(1, &state_->readFramebuffer);
    glGenFramebuffers(1, &targetFramebuffer_);
    // Stage 1 is always clamped and point-sampled at its top level.
    glSamplerParameteri(samplers_[1], GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(samplers_[1], GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(samplers_[1], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(samplers_[1], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Stage 0's filter and wrap come later from Apply(Stage0Sampling) and ApplySamplerLevels.
    glBindSampler(0, samplers_[0]);
    glBindSampler(1, samplers_[1]);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    if (!MakeBackBuffer(settings)) {
        if (error)
            *error = "the back buffer cannot be made";
        return false;
    }
    // The settings are kept only after the back buffer exists. ResetState then brings GL in line
    // with the shadow fields and starts recording.
    settings_ = settings;
    ResetState();
    return true;
}

bool GlGraphicsDevice::MakeBackBuffer(const PresentationSettings& settings)
{
    // The old back buffer is released first, so on failure none remains.
    ReleaseBackBuffer();
    if (settings.width <= 0 || settings.height <= 0)
        return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenFramebuffers(1, &backFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backFramebuffer_);
    glGenRenderbuffers(1, &backColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, backColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, BackBufferFormat(settings.format), settings.width,
                          settings.height);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              backColor_);
    if (settings.depthBuffer) {
        glGenRenderbuffers(1, &backDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, settings.width,
                              settings.height);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  backDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The framebuffer must be complete and no call above may have failed, or everything made here
    // is released.
    const bool complete =
        glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
        glGetError() == GL_NO_ERROR;
    if (!complete) {
        ReleaseBackBuffer();
        return false;
    }
    CompareWindowWithBackBuffer(windowColorLikeBackBuffer_, windowAlphaLikeBackBuffer_);
    // The new back buffer starts black, as the window does.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    window_.SetPictureSize(settings.width, settings.height);
    return true;
}

void GlGraphicsDevice::ReleaseBackBuffer()
{
    // Zero names are skipped, and every name is zeroed, so a second call does nothing.
    if (backFramebuffer_)
        glDeleteFramebuffers(1, &backFramebuffer_);
    if (backColor_)
        glDeleteRenderbuffers(1, &backColor_);
    if (backDepth_)
        glDeleteRenderbuffers(1, &backDepth_);
    backFramebuffer_ = backColor_ = backDepth_ = 0;
}

void GlGraphicsDevice::ResetState()
{
    // Every tracked setting is written to both its shadow field and GL, so the skip-if-unchanged
    // checks in the Apply overloads agree with GL.
    recording_.Forget();
    backBufferBehind_ = false;
    blendSource_ = BlendFactor::One;
    blendTarget_ = BlendFactor::Zero;
    glBlendFunc(GL_ONE, GL_ZERO);
    depthWrite_ = true;
    glDepthMask(GL_TRUE);
    depthTest_ = false;
    glDisable(GL_DEPTH_TEST);
    stage0Operation_ = ColorOperation::Modulate;
    Apply(recorded::Stage0Sampling{0, 0});
    stage1Color_ = false;
    stage1Alpha_ = false;
    Apply(recorded::Stage1Transform{1.0f, 1.0f, 0.0f, 0.0f});
    for (int stage = 0; stage < 2; ++stage) {
        glActiveTexture(GL_TEXTURE0 + stage);
        glBindTexture(GL_TEXTURE_2D, 0);
        state_->stageTextures[stage] = nullptr;
    }
    state_->vertexBuffer = nullptr;
    state_->indexBuffer = nullptr;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    SetRenderTarget(nullptr, nullptr);
    view_ = Matrix4::Identity();
    projection_ = Matrix4::Identity();
    transformDirty_ = true;
    // -1 matches no mode and current_ is null, so the next draw selects a program and uploads its
    // uniforms.
    mode_ = -1;
    current_ = nullptr;
    // Last, so that the new recording starts from the state just set.
    StartRecording();
}

AdapterInfo GlGraphicsDevice::GetAdapterInfo() const
{
    AdapterInfo info;
    info.driver = GlString(GL_VENDOR);
    info.description = GlString(GL_RENDERER);
    // The first four numbers of the version text become the version.
    ParseVersion(GlString(GL_VERSION).c_str(), info.version);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    info.maxSimultaneousTextures = units;
    return info;
}

DeviceStatus GlGraphicsDevice::CheckStatus()
{
    SDL_GL_MakeCurrent(sdlWindow_, context_);
    // SimulateLoss(2) makes the next checks report Lost, Lost, then NeedsReset until a Reset
    // succeeds.
    if (lostChecks_ > 0) {
        --lostChecks_;
        return DeviceStatus::Lost;
    }
    return needsReset_ ? DeviceStatus::NeedsReset : DeviceStatus::Ready;
}

bool GlGraphicsDevice::Reset(const PresentationSettings& settings)
{
    SDL_GL_MakeCurrent(sdlWindow_, context_);
    needsReset_ = true;
    // Refused while volatileResources counts any live resource; needsReset_ stays set, so
    // CheckStatus keeps asking for a reset.
    if (state_->volatileResources > 0)
        return false;
    if (!MakeBackBuffer(settings)) {
        // Keep drawing somewhere: the settings in force before.
        MakeBackBuffer(settings_);
        // ResetState runs on both paths so the shadow state and GL match whatever back buffer now
        // exists.
        ResetState();
        return false;
    }
    settings_ = settings;
    ResetState();
    needsReset_ = false;
    lostChecks_ = 0;
    return true;
}

void GlGraphicsDevice::SimulateLoss(int lostChecks)
{
    lostChecks_ = std::max(lostChecks, 0);
    needsReset_ = true;
}

void GlGraphicsDevice::Finish()
{
    // A recorded frame has sent nothing yet: Present runs it.
    if (!recording_.Recording())
        glFinish();
}

void GlGraphicsDevice::WaitForShownFrame()
{
    // Blocks on the fence the last Present set, flushing so the fence is sure to signal; without a
    // fence it returns at once.
    if (!shownFrameDone_)
        return;
    glClientWaitSync(static_cast<GLsync>(shownFrameDone_), GL_SYNC_FLUSH_COMMANDS_BIT,
                     GL_TIMEOUT_IGNORED);
    glDeleteSync(static_cast<GLsync>(shownFrameDone_));
    shownFrameDone_ = nullptr;
}

bool GlGraphicsDevice::Present()
{
    SDL_GL_MakeCurrent(sdlWindow_, context_);
    FollowWindowSize();
    // At most one frame is drawn while the next is sent: the one shown
    // before must be done before this one is shown (a frame drawn into the
    // window is sent first, while the one before is still being drawn).
    bool shown = false;
    // A frame covering the whole back buffer overwrites it anyway, so catching up first is needed
    // only otherwise.
    const bool whole = recording_.Recording() && recording_.Covers();
    if (!whole) {
        WaitForShownFrame();
        CatchUpBackBuffer();
    }
    // Nothing was recorded, so the drawing already reached the back buffer directly.
    if (!recording_.Recording()) {
        recording_.EndFrame();
        shown = ShowBackBuffer();
    } else if (recording_.EndFrame()) {
        // The same frame again: the back buffer shows it once caught up.
        WaitForShownFrame();
        CatchUpBackBuffer();
        shown = ShowBackBuffer();
    } else if (recording_.Shown() && CanDrawIntoWindow()) {
        // The back buffer does not get this frame; backBufferBehind_ makes a later Flush or
        // Present replay it there.
        DrawIntoWindow(*recording_.Shown());
        shown = true;
    } else {
        WaitForShownFrame();
        // Caught up above unless the frame covers the whole back buffer.
        backBufferBehind_ = false;
        // The ended frame is replayed into the back buffer and then blitted to the window.
        Replay(recording_.Ended());
        shown = ShowBackBuffer();
    }
    // Marks this frame's commands so the next Present can wait for them, which keeps at most one
    // frame in flight.
    shownFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // The next frame's recording starts from the state this one ended in.
    StartRecording();
    return shown;
}

bool GlGraphicsDevice::ShowBackBuffer()
{
    int windowWidth = 0, windowHeight = 0;
    window_.GetDrawableSize(windowWidth, windowHeight);
    const int width = settings_.width;
    const int height = settings_.height;
    // A window of zero size or a missing back buffer shows nothing, and nothing is swapped.
    if (windowWidth <= 0 || windowHeight <= 0 || !backFramebuffer_)
        return false;

    // Pointer positions are mapped through the same fit (Window::ToPicture).
    const WindowRect shown = FitPicture(width, height, windowWidth, windowHeight);
    const int shownWidth = shown.width;
    const int shownHeight = shown.height;
    const int left = shown.x;
    const int bottom = shown.y; // centred: the gap below equals the gap above

    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The window is cleared only when the fitted picture leaves bars around it.
    if (shownWidth != windowWidth || shownHeight != windowHeight) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    // Row 0 of the back buffer is the top of the picture: flip into the
    // window, whose rows count from the bottom.
    const bool exact = shownWidth == width && shownHeight == height;
    // The destination runs from bottom + shownHeight down to bottom, which inverts the rows: a
    // 640x480 picture into a 640x480 window maps source row 0 to window row 480.
    glBlitFramebuffer(0, 0, width, height, left, bottom + shownHeight, left + shownWidth, bottom,
                      GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(sdlWindow_);
    // The blit bound the default framebuffer, so the current draw target is bound again.
    BindDrawTarget();
    glEnable(GL_SCISSOR_TEST);
    return true;
}

bool GlGraphicsDevice::CanDrawIntoWindow() const
{
    int windowWidth = 0, windowHeight = 0;
    window_.GetDrawableSize(windowWidth, windowHeight);
    // Different alpha bits matter only if the frame's blending reads the target's alpha.
    const bool alphaLike = windowAlphaLikeBackBuffer_ || !recording_.ShownReadsTargetAlpha();
    // Any back-buffer depth, a bound render target, or a window size other than the back buffer's
    // rules the window out. The viewport flip in Apply(Viewport) assumes the back buffer's height.
    return windowColorLikeBackBuffer_ && alphaLike && !backDepth_ && !state_->targetColor &&
           windowWidth == settings_.width && windowHeight == settings_.height;
}

void GlGraphicsDevice::DrawIntoWindow(const CommandStream& frame)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // intoWindow_ flips the viewport rows and the projection's y. transformDirty_ forces the
    // matrix to be uploaded again with the flip, and again without it afterwards.
    intoWindow_ = true;
    transformDirty_ = true;
    Replay(frame);
    // The frame's commands have been sent before this wait, so the previous frame finishes while
    // this one is queued.
    WaitForShownFrame();
    SDL_GL_SwapWindow(sdlWindow_);
    intoWindow_ = false;
    transformDirty_ = true;
    backBufferBehind_ = true;
    BindDrawTarget();
    // Applied again to recompute glViewport and glScissor without the flip.
    Apply(recorded::Viewport{viewport_[0], viewport_[1], viewport_[2], viewport_[3]});
}

void GlGraphicsDevice::CatchUpBackBuffer()
{
    if (!backBufferBehind_)
        return;
    // Cleared before the replay, so the frame is drawn into the back buffer at most once.
    backBufferBehind_ = false;
    // Drawn again from the frame's start, it ends in the state it ended in.
    if (const CommandStream* shown = recording_.Shown())
        Replay(*shown);
}

void GlGraphicsDevice::FollowWindowSize()
{
    // The GL framebuffer of a window that changed size keeps its old size
    // until the next swap (Mesa takes the new one up only then): the first
    // frame laid out for the new size would be drawn at the old one, cut
    // off, and stay on the screen until the frame after it. A black swap
    // first lets the framebuffer follow.
    int width = 0, height = 0;
    window_.GetDrawableSize(width, height);
    // A zero size or an unchanged one needs no black swap.
    if (width <= 0 || height <= 0 || (width == swappedWidth_ && height == swappedHeight_))
        return;
    PaintBlack();
    swappedWidth_ = width;
    swappedHeight_ = height;
}

void GlGraphicsDevice::PaintBlack()
{
    // Made current because this may run outside Present.
    SDL_GL_MakeCurrent(sdlWindow_, context_);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(sdlWindow_);
    BindDrawTarget();
    glEnable(GL_SCISSOR_TEST);
}

bool GlGraphicsDevice::ReadBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height)
{
    // Recorded drawing must reach the back buffer before it is read.
    Flush();
    if (!backFramebuffer_)
        return false;
    width = settings_.width;
    height = settings_.height;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    // Pixels of four bytes with these pack settings give tightly packed rows of width words.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Each word comes back as 0xAARRGGBB. Since the back buffer's row 0 is the picture's top,
    // pixels[0] is the top-left pixel.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return glGetError() == GL_NO_ERROR;
}

std::unique_ptr<GpuBuffer> GlGraphicsDevice::CreateVertexBuffer(size_t bytes)
{
    // Vertex buffers stream fills through the storage ring; index buffers are static and replaced
    // whole on each upload.
    return GlBuffer::Create(state_, bytes, GL_STREAM_DRAW);
}

std::unique_ptr<GpuBuffer> GlGraphicsDevice::CreateIndexBuffer(size_t bytes)
{
    return GlBuffer::Create(state_, bytes, GL_STATIC_DRAW);
}

std::unique_ptr<GpuTexture> GlGraphicsDevice::CreateTexture(int width, int height,
                                                            PixelFormat format, int levels)
{
    return GlTexture::Create(state_, width, height, format, levels, false);
}

std::unique_ptr<GpuTexture> GlGraphicsDevice::CreateRenderTarget(int width, int height,
                                                                 PixelFormat format)
{
    // One level, made as a render target.
    std::unique_ptr<GlTexture> texture = GlTexture::Create(state_, width, height, format, 1, true);
    if (!texture)
        return nullptr;
    // A target that cannot be drawn into is no target.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state_->readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           texture->Name(), 0);
    const bool complete =
        glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // On failure the texture is destroyed as the unique_ptr goes.
    if (!complete)
        return nullptr;
    return texture;
}

std::unique_ptr<GpuDepthBuffer> GlGraphicsDevice::CreateDepthBuffer(int width, int height)
{
    return GlDepthBuffer::Create(state_, width, height);
}

void GlGraphicsDevice::BindDrawTarget()
{
    // The target framebuffer is bound while a render target is set; otherwise the back buffer is.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                      state_->targetColor ? targetFramebuffer_ : backFramebuffer_);
}

bool GlGraphicsDevice::SetRenderTarget(GpuTexture* color, GpuDepthBuffer* depth)
{
    // Recording runs only against the back buffer, so selecting it again needs no flush.
    if (!color && recording_.Recording()) {
        // Already the back buffer: only the viewport becomes all of it.
        SetViewport(0, 0, settings_.width, settings_.height);
        return true;
    }
    // Drawing elsewhere is not recorded; what was recorded runs first.
    Flush();
    GlTexture* texture = nullptr;
    GlDepthBuffer* depthBuffer = nullptr;
    if (color) {
        texture = dynamic_cast<GlTexture*>(color);
        // The target must be a GlTexture of this device made as a render target; a depth buffer is
        // used only together with a colour target.
        if (!texture || texture->State() != state_.get() || !texture->IsRenderTarget())
            return false;
        if (depth) {
            depthBuffer = dynamic_cast<GlDepthBuffer*>(depth);
            if (!depthBuffer || depthBuffer->State() != state_.get())
                return false;
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFramebuffer_);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture->Name(), 0);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer ? depthBuffer->Name() : 0);
        // An incomplete framebuffer leaves the targets recorded in the state as they were and
        // returns false.
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            BindDrawTarget();
            return false;
        }
        targetWidth_ = texture->Width();
        targetHeight_ = texture->Height();
    } else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backFramebuffer_);
        targetWidth_ = settings_.width;
        targetHeight_ = settings_.height;
    }
    state_->targetColor = texture;
    state_->targetDepth = depthBuffer;
    // After a switch the viewport covers the whole new target.
    Apply(recorded::Viewport{0, 0, targetWidth_, targetHeight_});
    return true;
}

void GlGraphicsDevice::Apply(const recorded::Viewport& viewport)
{
    const int x = viewport.x, y = viewport.y;
    const int width = std::max(viewport.width, 0);
    const int height = std::max(viewport.height, 0);
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    // The back buffer's row 0 is the picture's top; the window's is its bottom.
    const int glY = intoWindow_ ? settings_.height - y - height : y;
    glViewport(x, glY, width, height);
    // The scissor follows the viewport, so a Clear touches only the viewport's area; the scissor
    // test stays enabled outside blits.
    glScissor(x, glY, width, height);
}

void GlGraphicsDevice::Apply(const recorded::Clear& clear)
{
    // The colour is an ARGB word: 0x80FF0000 clears to red 1, green 0, blue 0 and alpha 128/255.
    const uint32_t color = clear.color;
    const bool depth = clear.depth != 0;
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (depth) {
        // glClear writes depth only while the depth mask is on; the mask is restored below when
        // depth writes are off.
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    if (depth && !depthWrite_)
        glDepthMask(GL_FALSE);
}

void GlGraphicsDevice::Apply(const recorded::View& view)
{
    // The matrices are combined and uploaded only at the next draw (ApplyUniforms).
    view_ = view.matrix;
    transformDirty_ = true;
}

void GlGraphicsDevice::Apply(const recorded::Projection& projection)
{
    projection_ = projection.matrix;
    transformDirty_ = true;
}

void GlGraphicsDevice::Apply(const recorded::Blend& blend)
{
    // GL is called only when the factors change, which the shadow fields set by ResetState make
    // reliable.
    if (blend.source == blendSource_ && blend.target == blendTarget_)
        return;
    blendSource_ = blend.source;
    blendTarget_ = blend.target;
    glBlendFunc(ToGl(blend.source), ToGl(blend.target));
}

void GlGraphicsDevice::Apply(const recorded::DepthWrite& depthWrite)
{
    const bool on = depthWrite.on != 0;
    if (on == depthWrite_)
        return;
    depthWrite_ = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlGraphicsDevice::Apply(const recorded::DepthTest& depthTest)
{
    const bool on = depthTest.on != 0;
    if (on == depthTest_)
        return;
    depthTest_ = on;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

void GlGraphicsDevice::Apply(const recorded::Stage0Operation& operation)
{
    // Used only when the next draw chooses its program variant.
    stage0Operation_ = operation.operation;
}

void GlGraphicsDevice::Apply(const recorded::Stage0Sampling& sampling)
{
    const bool linear = sampling.linear != 0, clamp = sampling.clamp != 0;
    samplingLinear_ = linear;
    samplingClamp_ = clamp;
    // The minifying filter follows the texture drawn (ApplyUniforms).
    glSamplerParameteri(samplers_[0], GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(samplers_[0], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(samplers_[0], GL_TEXTURE_WRAP_T, wrap);
}

void GlGraphicsDevice::Apply(const recorded::Stage1Modulation& modulation)
{
    stage1Color_ = modulation.color != 0;
    stage1Alpha_ = modulation.alpha != 0;
}

void GlGraphicsDevice::Apply(const recorded::Stage1Transform& transform)
{
    const float values[4] = {transform.scaleU, transform.scaleV, transform.offsetU,
                             transform.offsetV};
    if (std::equal(values, values + 4, stage1Transform_))
        return;
    std::copy(values, values + 4, stage1Transform_);
    stage1TransformDirty_ = true;
}

void GlGraphicsDevice::Apply(const recorded::Texture& texture)
{
    // The stage is 0 or 1, as SetTexture guarantees; the active texture unit is left at this
    // stage.
    const int stage = static_cast<int>(texture.stage);
    glActiveTexture(GL_TEXTURE0 + stage);
    glBindTexture(GL_TEXTURE_2D, texture.texture ? texture.texture->Name() : 0);
    state_->stageTextures[stage] = texture.texture;
}

void GlGraphicsDevice::Apply(const recorded::VertexBuffer& vertexBuffer)
{
    GlBuffer* glBuffer = vertexBuffer.buffer;
    state_->vertexBuffer = glBuffer;
    // A null buffer leaves the vertex array's attributes as they were; Draw then draws nothing.
    if (!glBuffer)
        return;
    // The attribute pointers keep the buffer bound when they are set, so unbinding afterwards is
    // harmless. Offsets are from the storage's start, and each draw picks its fill through the
    // first-vertex argument. This runs again whenever the storage name changes.
    glBindBuffer(GL_ARRAY_BUFFER, glBuffer->Name());
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, x)));
    // ARGB words are B, G, R, A bytes in memory: GL_BGRA hands them to the
    // shader as red, green, blue, alpha.
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, u0)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, u1)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlGraphicsDevice::Apply(const recorded::IndexBuffer& indexBuffer)
{
    state_->indexBuffer = indexBuffer.buffer;
    // The element array binding belongs to the vertex array bound in Start.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER,
                 indexBuffer.buffer ? indexBuffer.buffer->Name() : 0);
}

void GlGraphicsDevice::ApplySamplerLevels()
{
    // Mipmapped textures take their nearest level. A texture of one level
    // has none to choose: filtering without levels gives the same picture
    // and spares the rasteriser the level of detail of every pixel.
    const GpuTexture* texture = state_->stageTextures[0];
    // With no texture bound, oneLevel is false and a mipmap filter is chosen.
    const bool oneLevel = texture && texture->Levels() == 1;
    // Linear sampling gives GL_LINEAR for a one-level texture and GL_LINEAR_MIPMAP_NEAREST for a
    // texture of five levels.
    const GLint filter = samplingLinear_ ? (oneLevel ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                         : (oneLevel ? GL_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    if (filter == minFilter_)
        return;
    minFilter_ = filter;
    glSamplerParameteri(samplers_[0], GL_TEXTURE_MIN_FILTER, filter);
}

void GlGraphicsDevice::ApplyUniforms()
{
    int mode = 0;
    // Stage 0's operation counts only with a stage 0 texture, and stage 1's flags only with a
    // stage 1 texture.
    if (state_->stageTextures[0]) {
        mode |= GlShaderProgram::kStage0Texture;
        if (stage0Operation_ == ColorOperation::Add)
            mode |= GlShaderProgram::kStage0Add;
    }
    if (state_->stageTextures[1]) {
        if (stage1Color_)
            mode |= GlShaderProgram::kStage1Color;
        if (stage1Alpha_)
            mode |= GlShaderProgram::kStage1Alpha;
    }
    // A fragment of alpha 0 leaves no trace when the source is weighed by
    // its alpha, the target keeps its full weight and no depth is tested or
    // written; only then can the test go.
    const bool traceless = blendSource_ == BlendFactor::SourceAlpha &&
                           (blendTarget_ == BlendFactor::InverseSourceAlpha ||
                            blendTarget_ == BlendFactor::One) &&
                           !depthTest_;
    if (!traceless)
        mode |= GlShaderProgram::kAlphaTest;
    // Each mode bit combination has its own program variant from program_.
    if (mode != mode_ || !current_) {
        GlShaderProgram::Variant* variant = program_.Get(mode);
        // A program the driver refuses leaves the last one in use.
        if (variant) {
            current_ = variant;
            glUseProgram(variant->program);
            mode_ = mode;
        }
        if (!current_)
            return;
    }
    // Each variant remembers the versions of the uniforms it last received. If the view changes,
    // transformVersion_ goes from 5 to 6, and every variant still at 5 or older uploads the matrix
    // when next used.
    if (transformDirty_) {
        ++transformVersion_;
        transformDirty_ = false;
    }
    if (current_->transformVersion != transformVersion_) {
        // Row-vector matrices read column by column are the transposed
        // matrix GLSL multiplies from the left: transform * position.
        Matrix4 combined = view_ * projection_;
        // Negating column 1 of every row negates the output y, which turns the picture upside down
        // for the window's bottom-up rows.
        if (intoWindow_) {
            for (int row = 0; row < 4; ++row)
                combined.m[row][1] = -combined.m[row][1];
        }
        glUniformMatrix4fv(current_->transform, 1, GL_FALSE, &combined.m[0][0]);
        current_->transformVersion = transformVersion_;
    }
    if (stage1TransformDirty_) {
        ++stage1Version_;
        stage1TransformDirty_ = false;
    }
    if (current_->stage1Version != stage1Version_) {
        glUniform4fv(current_->stage1Transform, 1, stage1Transform_);
        current_->stage1Version = stage1Version_;
    }
}

void GlGraphicsDevice::Apply(const recorded::Draw& draw, const unsigned char* vertices)
{
    const Primitive primitive = draw.primitive;
    const int count = draw.count;
    if (count <= 0 || !state_->vertexBuffer)
        return;
    auto* vertexBuffer = static_cast<GlBuffer*>(state_->vertexBuffer);
    const GLuint storage = vertexBuffer->Name();
    // A replayed draw carries its own vertex copy, which is appended to the stream; a direct draw
    // uploads the last unlock if it is not yet uploaded.
    if (vertices)
        vertexBuffer->Send(vertices, static_cast<size_t>(draw.vertexBytes));
    else
        vertexBuffer->Sync();
    // A full storage was left for the next: the attributes read that one.
    if (vertexBuffer->Name() != storage)
        Apply(recorded::VertexBuffer{vertexBuffer});
    // Static index buffers upload their last unlock once, when needed.
    if (state_->indexBuffer)
        static_cast<GlBuffer*>(state_->indexBuffer)->Sync();
    ApplyUniforms();
    if (!current_)
        return;
    // Called after ApplyUniforms, once the stage 0 texture for this draw is known.
    ApplySamplerLevels();
    // The vertices sent for this draw begin at this vertex of the storage.
    static_assert(GlBuffer::kStreamAlignment % sizeof(GpuVertex) == 0,
                  "each fill starts on a whole vertex");
    // Offset is a multiple of kStreamAlignment, which the assertion makes a whole number of
    // vertices, so the division is exact.
    const auto first = static_cast<GLint>(vertexBuffer->Offset() / sizeof(GpuVertex));
    switch (primitive) {
    case Primitive::LineList:
        glDrawArrays(GL_LINES, first, count * 2);
        break;
    case Primitive::TriangleList:
        glDrawArrays(GL_TRIANGLES, first, count * 3);
        break;
    case Primitive::IndexedQuads:
        // count quads take six 16-bit indices each. The base vertex adds first to every index, so
        // the indices stay relative to this draw's fill. Without an index buffer nothing is drawn.
        if (state_->indexBuffer)
            glDrawElementsBaseVertex(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr, first);
        break;
    }
}

} // namespace platform

namespace platform {

namespace {

// Sizes the vertex copy a recorded draw takes; a quad reads four vertices through six indices.
size_t VerticesPerPrimitive(Primitive primitive)
{
    switch (primitive) {
    case Primitive::LineList: return 2;
    case Primitive::TriangleList: return 3;
    case Primitive::IndexedQuads: return 4;
    }
    return 0;
}

uint32_t Flag(bool on)
{
    // Commands store switches as 0 or 1 words.
    return on ? 1u : 0u;
}

} // namespace

// --- Recording ---------------------------------------------------------------

void GlGraphicsDevice::BeforeResourceChange(void* device, const GpuBuffer* written)
{
    // Reached through the GlContextState hook. written is null when any resource is about to
    // change or go, and is the buffer when a buffer is about to be locked.
    auto* self = static_cast<GlGraphicsDevice*>(device);
    if (written) {
        const auto* buffer = static_cast<const GlBuffer*>(written);
        // The frame shown last reads this buffer where it is: drawn again
        // after the change it would not give the picture it gave, so the
        // back buffer gets it now if it lacks it, and no later frame counts
        // as a repeat of it.
        if (self->recording_.ShownReadsInPlace(buffer)) {
            self->CatchUpBackBuffer();
            self->recording_.ForgetShown();
        }
        // Draws copy the vertices they read, so only a buffer the recording reads where it is
        // forces a flush.
        if (!self->recording_.ReadsInPlace(buffer))
            return;
    }
    // The recorded frame is drawn now, and recording stops, so the rest of the frame is applied
    // directly.
    self->Flush();
    self->recording_.Stop();
}

void GlGraphicsDevice::StartRecording()
{
    // Only drawing into the back buffer is recorded.
    if (!backFramebuffer_ || state_->targetColor)
        return;
    recording_.Start(settings_.width, settings_.height, backDepth_ != 0);
    // The state the frame starts from comes first, so that equal recordings
    // mean equal pictures.
    recording_.Put(recorded::Viewport{viewport_[0], viewport_[1], viewport_[2], viewport_[3]});
    recording_.Put(recorded::View{view_});
    recording_.Put(recorded::Projection{projection_});
    recording_.Put(recorded::Blend{blendSource_, blendTarget_});
    recording_.Put(recorded::DepthWrite{Flag(depthWrite_)});
    recording_.Put(recorded::DepthTest{Flag(depthTest_)});
    recording_.Put(recorded::Stage0Operation{stage0Operation_});
    recording_.Put(recorded::Stage0Sampling{Flag(samplingLinear_), Flag(samplingClamp_)});
    recording_.Put(recorded::Stage1Modulation{Flag(stage1Color_), Flag(stage1Alpha_)});
    recording_.Put(recorded::Stage1Transform{stage1Transform_[0], stage1Transform_[1],
                                             stage1Transform_[2], stage1Transform_[3]});
    for (int stage = 0; stage < 2; ++stage)
        recording_.Put(
            recorded::Texture{static_cast<GlTexture*>(state_->stageTextures[stage]), stage});
    recording_.Put(recorded::VertexBuffer{static_cast<GlBuffer*>(state_->vertexBuffer)});
    recording_.Put(recorded::IndexBuffer{static_cast<GlBuffer*>(state_->indexBuffer)});
}

void GlGraphicsDevice::Flush()
{
    // The back buffer must hold the frame shown before this frame's commands draw over it.
    CatchUpBackBuffer();
    if (!recording_.Recording())
        return;
    recording_.Stop();
    Replay(recording_.Frame());
}

void GlGraphicsDevice::Replay(const CommandStream& stream)
{
    // The generic lambda passes each command, and a draw's vertex bytes, to the matching Apply
    // overload.
    FrameRecording::Replay(stream, [this](const auto&... command) { Apply(command...); });
}

// Every setter goes through here, so a recorded frame and a direct one run the same Apply code.
template <class Command>
void GlGraphicsDevice::Issue(const Command& command)
{
    if (recording_.Recording())
        recording_.Put(command);
    else
        Apply(command);
}

void GlGraphicsDevice::SetViewport(int x, int y, int width, int height)
{
    // Negative sizes are clamped before recording, as Apply does.
    Issue(recorded::Viewport{x, y, std::max(width, 0), std::max(height, 0)});
}

void GlGraphicsDevice::Clear(uint32_t color, bool depth)
{
    Issue(recorded::Clear{color, Flag(depth)});
}

void GlGraphicsDevice::SetView(const Matrix4& view)
{
    Issue(recorded::View{view});
}

void GlGraphicsDevice::SetProjection(const Matrix4& projection)
{
    Issue(recorded::Projection{projection});
}

void GlGraphicsDevice::SetBlendFactors(BlendFactor source, BlendFactor target)
{
    Issue(recorded::Blend{source, target});
}

void GlGraphicsDevice::SetDepthWrite(bool on)
{
    Issue(recorded::DepthWrite{Flag(on)});
}

void GlGraphicsDevice::SetDepthTest(bool on)
{
    Issue(recorded::DepthTest{Flag(on)});
}

void GlGraphicsDevice::SetStage0Operation(ColorOperation operation)
{
    Issue(recorded::Stage0Operation{operation});
}

void GlGraphicsDevice::SetStage0Sampling(bool linear, bool clamp)
{
    Issue(recorded::Stage0Sampling{Flag(linear), Flag(clamp)});
}

void GlGraphicsDevice::SetStage1Modulation(bool color, bool alpha)
{
    Issue(recorded::Stage1Modulation{Flag(color), Flag(alpha)});
}

void GlGraphicsDevice::SetStage1Transform(float scaleU, float scaleV, float offsetU, float offsetV)
{
    Issue(recorded::Stage1Transform{scaleU, scaleV, offsetU, offsetV});
}

void GlGraphicsDevice::SetTexture(int stage, GpuTexture* texture)
{
    // Only stages 0 and 1 exist; any other stage is ignored.
    if (stage < 0 || stage > 1)
        return;
    // A texture of another type or another device becomes null and unbinds the stage.
    GlTexture* glTexture = dynamic_cast<GlTexture*>(texture);
    if (glTexture && glTexture->State() != state_.get())
        glTexture = nullptr;
    Issue(recorded::Texture{glTexture, stage});
}

void GlGraphicsDevice::SetVertexBuffer(GpuBuffer* buffer)
{
    // As with textures, a buffer that is not this device's is treated as none.
    GlBuffer* glBuffer = dynamic_cast<GlBuffer*>(buffer);
    if (glBuffer && glBuffer->State() != state_.get())
        glBuffer = nullptr;
    Issue(recorded::VertexBuffer{glBuffer});
}

void GlGraphicsDevice::SetIndexBuffer(GpuBuffer* buffer)
{
    GlBuffer* glBuffer = dynamic_cast<GlBuffer*>(buffer);
    if (glBuffer && glBuffer->State() != state_.get())
        glBuffer = nullptr;
    Issue(recorded::IndexBuffer{glBuffer});
}

void GlGraphicsDevice::Draw(Primitive primitive, int count)
{
    // Without recording the draw runs at once and uploads from the buffer's last unlock.
    if (!recording_.Recording())
        return Apply(recorded::Draw{primitive, count, 0}, nullptr);
    // The vertex buffer the recording last set, which is the one this draw reads when it is
    // replayed.
    GlBuffer* vertexBuffer = recording_.VertexBuffer();
    if (count <= 0 || !vertexBuffer)
        return;
    // The vertices this draw reads, as they stand now: the buffer is written
    // again for the next draw.
    const size_t size = std::min(static_cast<size_t>(count) * VerticesPerPrimitive(primitive) *
                                     sizeof(GpuVertex),
                                 vertexBuffer->BytesWritten());
    recording_.Put(recorded::Draw{primitive, count, size}, vertexBuffer->Bytes());
}

} // namespace platform

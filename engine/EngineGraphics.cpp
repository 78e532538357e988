// The graphics part of the engine core: the device for the engine window,
// device loss and restore, the batched renderer, blend modes, clipping and
// the view transform. Render targets, textures and snapshots live in
// EngineTextures.cpp.

#include "engine/Engine_Impl.h"

#include "platform/GpuVertex.h"
#include "platform/VideoMode.h"
#include "platform/VideoSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr int kVertexBufferVertices = 4000;
constexpr int kIndexCount = 6000; // six indices for each of 1000 quads
// This must equal kIndexCount / 6 so that every quad in a full batch has its six indices; the
// highest index, 999 * 4 + 3 = 3999, still fits in a uint16_t.
constexpr int kMaxQuads = 1000;
constexpr int kMaxTriples = 1333;
constexpr int kMaxLines = 2000;

// Quads are copied into the locked buffer with memcpy and the buffer is sized from
// sizeof(Engine_Vertex), so a field that moves in either struct stops the build here instead of
// feeding the device shifted data.
static_assert(sizeof(Engine_Vertex) == sizeof(platform::GpuVertex) &&
                  offsetof(Engine_Vertex, z) == offsetof(platform::GpuVertex, z) &&
                  offsetof(Engine_Vertex, col) == offsetof(platform::GpuVertex, color) &&
                  offsetof(Engine_Vertex, tx) == offsetof(platform::GpuVertex, u0) &&
                  offsetof(Engine_Vertex, tx2) == offsetof(platform::GpuVertex, u1),
              "the engine's vertices go to the device as they are");

// Indexed by Gfx_FormatId, so the order of these names must follow the numbers that function
// returns, 0 to 5.
const char* const kFormatNames[] = {"UNKNOWN",  "R5G6B5",   "X1R5G5B5",
                                    "A1R5G5B5", "X8R8G8B8", "A8R8G8B8"};

// Pairs one blend flag bit with the device factor that bit selects.
struct FactorBit {
    int32_t bit;
    platform::BlendFactor factor;
};

// In the order they are tested: the first bit set chooses the factor.
const FactorBit kSourceFactors[] = {
    {BLEND_SRC_ZERO, platform::BlendFactor::Zero},
    {BLEND_SRC_ONE, platform::BlendFactor::One},
    {BLEND_SRC_SRCCOLOR, platform::BlendFactor::SourceColor},
    {BLEND_SRC_INVSRCCOLOR, platform::BlendFactor::InverseSourceColor},
    {BLEND_SRC_INVSRCALPHA, platform::BlendFactor::InverseSourceAlpha},
    {BLEND_SRC_DESTALPHA, platform::BlendFactor::TargetAlpha},
    {BLEND_SRC_INVDESTALPHA, platform::BlendFactor::InverseTargetAlpha},
    {BLEND_SRC_DESTCOLOR, platform::BlendFactor::TargetColor},
    {BLEND_SRC_INVDESTCOLOR, platform::BlendFactor::InverseTargetColor},
};

// Tested in order like the source table. Neither table lists its own fallback: the source fallback
// is SourceAlpha and the target fallback is InverseSourceAlpha.
const FactorBit kTargetFactors[] = {
    {BLEND_DST_ZERO, platform::BlendFactor::Zero},
    {BLEND_DST_ONE, platform::BlendFactor::One},
    {BLEND_DST_SRCCOLOR, platform::BlendFactor::SourceColor},
    {BLEND_DST_INVSRCCOLOR, platform::BlendFactor::InverseSourceColor},
    {BLEND_DST_SRCALPHA, platform::BlendFactor::SourceAlpha},
    {BLEND_DST_DESTALPHA, platform::BlendFactor::TargetAlpha},
    {BLEND_DST_INVDESTALPHA, platform::BlendFactor::InverseTargetAlpha},
    {BLEND_DST_DESTCOLOR, platform::BlendFactor::TargetColor},
    {BLEND_DST_INVDESTCOLOR, platform::BlendFactor::InverseTargetColor},
};

// Returns the factor of the first entry whose bit is set in blend, so for BLEND_SRC_ONE |
// BLEND_SRC_SRCCOLOR the source table gives One, because One comes earlier. If no bit matches, the
// fallback is returned.
template <size_t N>
platform::BlendFactor ChooseFactor(int32_t blend, const FactorBit (&table)[N],
                                   platform::BlendFactor fallback)
{
    for (const FactorBit& entry : table) {
        if (blend & entry.bit)
            return entry.factor;
    }
    return fallback;
}

// Used for squared distances between screen sizes, so no square root is needed to compare them.
float Square(float value)
{
    return value * value;
}

// Texels of the first texture per texel of the second, over the scale. A
// second texture spanning no texels takes 1 and a scale of 0 counts as 1,
// instead of filling the coordinates with infinities.
float SecondTextureScale(float texels, float texels2, float scale)
{
    // Example: texels 256, texels2 128, scale 2 gives ratio 2, and 2 / 2 = 1; with texels2 0 the
    // ratio is 1 and the result is 1 / 2.
    const float ratio = texels2 != 0.0f ? texels / texels2 : 1.0f;
    return scale != 0.0f ? ratio / scale : ratio;
}

// Any kind other than lines or triples, PRIM_QUADS included, draws as indexed quads through the
// fixed index buffer.
platform::Primitive ToPrimitive(int32_t kind)
{
    switch (kind) {
    case PRIM_LINES: return platform::Primitive::LineList;
    case PRIM_TRIPLES: return platform::Primitive::TriangleList;
    default: return platform::Primitive::IndexedQuads;
    }
}

// Gfx_StartBatch divides the vertex count by the kind, so only these three values may pass.
bool IsPrimitiveKind(int32_t kind)
{
    return kind == PRIM_LINES || kind == PRIM_TRIPLES || kind == PRIM_QUADS;
}

} // namespace

// A null window is ignored.
void PaintWindowBlack(platform::Window* window)
{
    if (window)
        platform::GraphicsDevice::PaintWindowBlack(*window);
}

// Ranks formats by richness, from 5 down to 0 for Unknown or any unlisted format. Ids 4 and 5 are
// the formats with eight-bit channels, which is why 16-bit requests skip ids above 3.
int32_t Engine_Impl::Gfx_FormatId(platform::PixelFormat format)
{
    switch (format) {
    case platform::PixelFormat::A8R8G8B8: return 5;
    case platform::PixelFormat::X8R8G8B8: return 4;
    case platform::PixelFormat::A1R5G5B5: return 3;
    case platform::PixelFormat::X1R5G5B5: return 2;
    case platform::PixelFormat::R5G6B5: return 1;
    default: return 0;
    }
}

// --- Start-up and shutdown ---------------------------------------------------

bool Engine_Impl::Gfx_Init()
{
    // Calling this again with a device already made changes nothing and reports success.
    if (device_)
        return true;
    // The window system's graphics stand for the device interface; a device
    // given by a test needs none.
    if (!deviceFactory_ && !platform::StartVideo()) {
        System_PostError("Can't create D3D interface");
        return false;
    }
    // Set before the later checks, so Gfx_HasInterface reports true even if device creation then
    // fails.
    gfxStarted_ = true;

    platform::VideoMode desktop;
    const bool haveDesktop = platform::GetDesktopVideoMode(desktop);
    // A failed desktop query is fatal only in windowed mode. Full screen carries on with an
    // Unknown windowed format, and that later makes Gfx_SwitchWindowed refuse every switch.
    if (!haveDesktop || desktop.format == platform::PixelFormat::Unknown) {
        System_PostError("Can't determine desktop video mode");
        if (windowed_)
            return false;
    }

    // Only the vsync setting of the frame-rate state reaches the presentation. Any other value
    // presents without vsync.
    const bool vsync = framesPerSecondState_ == ENGINE_FPS_VSYNC;
    windowedPresentation_ = platform::PresentationSettings();
    windowedPresentation_.format = haveDesktop ? desktop.format : platform::PixelFormat::Unknown;
    windowedPresentation_.windowed = true;
    windowedPresentation_.vsync = vsync;
    windowedPresentation_.depthBuffer = zBuffer_;

    // Full-screen mode: the wanted size in the richest format allowed, else
    // the nearest size there is.
    const std::vector<platform::VideoMode> modes = platform::ListVideoModes();
    const bool only16Bit = screenBpp_ == 16;
    platform::PixelFormat chosen = platform::PixelFormat::Unknown;
    bool sizeFound = false;
    // Among modes of exactly the wanted size, the best-ranked format wins. Example: 800x600 listed
    // as R5G6B5 and X8R8G8B8 gives X8R8G8B8, or R5G6B5 when 16 bits were asked for.
    for (const platform::VideoMode& mode : modes) {
        if (mode.width != screenWidth_ || mode.height != screenHeight_)
            continue;
        sizeFound = true;
        const int32_t id = Gfx_FormatId(mode.format);
        if (only16Bit && id > 3)
            continue;
        if (id > Gfx_FormatId(chosen))
            chosen = mode.format;
    }
    // With no exact size, the nearest one is taken. The first mode is always accepted, and a later
    // one replaces it unless it is farther. Example: wanted 1000x700, modes 800x600 then 1024x768:
    // 200² + 100² = 50000, then 24² + 68² = 5200, so 1024x768 is chosen.
    if (!sizeFound) {
        const float wantedWidth = static_cast<float>(screenWidth_);
        const float wantedHeight = static_cast<float>(screenHeight_);
        screenWidth_ = 320;
        screenHeight_ = 320;
        for (size_t i = 0; i < modes.size(); ++i) {
            const platform::VideoMode& mode = modes[i];
            const float current =
                Square(screenWidth_ - wantedWidth) + Square(screenHeight_ - wantedHeight);
            const float candidate =
                Square(mode.width - wantedWidth) + Square(mode.height - wantedHeight);
            // Ties are not skipped, so the last mode at the nearest distance wins. The format is
            // compared with >= for the same reason.
            if (i != 0 && current < candidate && current != 0.0f)
                continue;
            screenWidth_ = mode.width;
            screenHeight_ = mode.height;
            const int32_t id = Gfx_FormatId(mode.format);
            if (!(only16Bit && id > 3) && id >= Gfx_FormatId(chosen))
                chosen = mode.format;
        }
    }
    // An Unknown full-screen format is fatal only when starting full screen. Windowed mode goes
    // on, but switching to full screen is then refused.
    if (chosen == platform::PixelFormat::Unknown) {
        System_PostError("Can't find appropriate full screen video mode");
        if (!windowed_)
            return false;
    }

    // Both rectangles and both presentations get the size actually chosen, which may differ from
    // the size requested.
    windowedRect_.width = screenWidth_;
    windowedRect_.height = screenHeight_;
    fullScreenRect_ = {0, 0, screenWidth_, screenHeight_};

    fullScreenPresentation_ = windowedPresentation_;
    fullScreenPresentation_.format = chosen;
    fullScreenPresentation_.windowed = false;
    windowedPresentation_.width = fullScreenPresentation_.width = screenWidth_;
    windowedPresentation_.height = fullScreenPresentation_.height = screenHeight_;

    // presentation_ points at one of the two member settings, so later switches only repoint it
    // and then restore.
    presentation_ = windowed_ ? &windowedPresentation_ : &fullScreenPresentation_;
    // Derived from the format actually in use, not from the bits that were requested.
    screenBpp_ = platform::HasEightBitChannels(presentation_->format) ? 32 : 16;

    std::string reason;
    // An injected factory replaces platform creation. Without a factory and without a window,
    // device_ stays null and the error below is posted.
    if (deviceFactory_)
        device_ = deviceFactory_(window_.get(), *presentation_, &reason);
    else if (window_)
        device_ = platform::GraphicsDevice::Create(*window_, *presentation_, &reason);
    if (!device_) {
        if (!reason.empty())
            System_Log("%s", reason.c_str());
        System_PostError("Can't create D3D device");
        return false;
    }

    // The driver answers only once a device exists.
    const platform::AdapterInfo adapter = device_->GetAdapterInfo();
    System_Log("D3D Driver: %s", adapter.driver.c_str());
    System_Log("Description: %s", adapter.description.c_str());
    System_Log("Version: %d.%d.%d.%d", adapter.version[0], adapter.version[1],
               adapter.version[2], adapter.version[3]);
    System_Log("MaxSimultaneousTextures: %d", adapter.maxSimultaneousTextures);
    // Stage 1 carries the second texture of quads, so fewer than two stages cannot draw them. The
    // device is released first, so Gfx_HasDevice reports false afterwards.
    if (adapter.maxSimultaneousTextures < 2) {
        device_.reset();
        System_PostError("Single pass multitexturing not supported");
        return false;
    }

    Window_Adjust();
    System_Log("Mode: %d x %d x %s\n", screenWidth_, screenHeight_,
               kFormatNames[Gfx_FormatId(fullScreenPresentation_.format)]);

    // A null vertices_ means no scene is open.
    vertices_ = nullptr;
    currentTarget_ = nullptr;
    clipEmpty_ = false;
    // projection_ must be set before Gfx_InitLost, which sends it to the device.
    Gfx_SetProjectionMatrix(screenWidth_, screenHeight_);
    view_ = platform::Matrix4::Identity();
    if (!Gfx_InitLost())
        return false;
    Gfx_Clear(0);
    return true;
}

// Rebuilds everything a device reset discards: missing target textures and depth buffers, both
// buffers and the render state. Gfx_Init and Gfx_Restore both end here, and only targets whose
// objects are null are recreated.
bool Engine_Impl::Gfx_InitLost()
{
    if (!device_)
        return false;
    for (const std::unique_ptr<Engine_Target>& target : targets_) {
        if (!target->texture)
            target->texture =
                device_->CreateRenderTarget(target->width, target->height, presentation_->format);
        if (target->hasDepth && !target->depth)
            target->depth = device_->CreateDepthBuffer(target->width, target->height);
    }

    // The size is in bytes: 4000 * sizeof(Engine_Vertex).
    vertexBuffer_ = device_->CreateVertexBuffer(kVertexBufferVertices * sizeof(Engine_Vertex));
    if (!vertexBuffer_) {
        System_PostError("Can't create D3D vertex buffer");
        return false;
    }
    device_->SetVertexBuffer(vertexBuffer_.get());
    indexBuffer_ = device_->CreateIndexBuffer(kIndexCount * sizeof(uint16_t));
    if (!indexBuffer_) {
        System_PostError("Can't create D3D index buffer");
        return false;
    }
    // Filled once, so indexed quad draws never rebuild indices.
    auto* indices = static_cast<uint16_t*>(indexBuffer_->Lock());
    if (!indices) {
        System_PostError("Can't lock D3D index buffer");
        return false;
    }
    // Quad k uses vertices 4k to 4k+3 as the two triangles (0,1,2) and (2,3,0). Example: quad 2
    // gives 8, 9, 10, 10, 11, 8.
    for (int quad = 0; quad < kMaxQuads; ++quad) {
        const uint16_t n = static_cast<uint16_t>(quad * 4);
        uint16_t* six = indices + quad * 6;
        six[0] = n;
        six[1] = static_cast<uint16_t>(n + 1);
        six[2] = static_cast<uint16_t>(n + 2);
        six[3] = static_cast<uint16_t>(n + 2);
        six[4] = static_cast<uint16_t>(n + 3);
        six[5] = n;
    }
    indexBuffer_->Unlock(kIndexCount * sizeof(uint16_t));
    device_->SetIndexBuffer(indexBuffer_.get());

    // Alpha blending and the alpha test (alpha >= 1) are always on in the
    // device; culling and lighting do not exist there.
    device_->SetBlendFactors(platform::BlendFactor::SourceAlpha,
                             platform::BlendFactor::InverseSourceAlpha);
    // Kept in step with the device, because Gfx_SetBlendMode reuses it when the alpha bit does not
    // change.
    blendTarget_ = platform::BlendFactor::InverseSourceAlpha;
    device_->SetDepthTest(currentTarget_ ? currentTarget_->depth != nullptr
                                         : presentation_->depthBuffer);
    device_->SetStage0Operation(platform::ColorOperation::Modulate);
    device_->SetStage0Sampling(textureFilter_, textureClamp_);
    device_->SetStage1Transform(1.0f, 1.0f, 0.0f, 0.0f);
    device_->SetStage1Modulation(false, false);
    stage1ModulatesAlpha_ = false;

    // A batch starts empty, as quads.
    primitiveCount_ = 0;
    primitiveKind_ = PRIM_QUADS;
    // -1 matches no blend except -1, so the next draw calls Gfx_SetBlendMode. Its XOR then marks
    // every bit as changed, and depth write and the colour operation are set explicitly.
    currentBlend_ = -1;
    // Cleared along with the device slots below, so Gfx_BindTextures compares against what the
    // device really holds.
    currentTexture_ = nullptr;
    currentTexture2_ = nullptr;
    device_->SetTexture(0, nullptr);
    device_->SetTexture(1, nullptr);
    device_->SetView(view_);
    device_->SetProjection(projection_);
    return true;
}

// Releases every object tied to the device, resets it, rebuilds through Gfx_InitLost, then runs
// the restore callback. Buffers are unbound before they are released so the device holds none that
// are being freed.
bool Engine_Impl::Gfx_Restore()
{
    if (!device_)
        return false;
    // A restore inside a scene ends it: its batch goes with the buffer.
    vertices_ = nullptr;
    // The pending primitives are discarded, not drawn.
    primitiveCount_ = 0;
    for (const std::unique_ptr<Engine_Target>& target : targets_) {
        target->texture.reset();
        target->depth.reset();
    }
    device_->SetIndexBuffer(nullptr);
    indexBuffer_.reset();
    device_->SetVertexBuffer(nullptr);
    vertexBuffer_.reset();

    // Its result is not examined: when the objects cannot be made again the
    // restore fails and the next frame tries once more.
    device_->Reset(*presentation_);
    // A reset leaves the device drawing to the whole screen.
    currentTarget_ = nullptr;
    clipEmpty_ = false;
    Gfx_SetProjectionMatrix(screenWidth_, screenHeight_);
    if (!Gfx_InitLost())
        return false;
    // The callback's answer becomes the result; with no callback the restore counts as successful.
    return gfxRestoreFunc_ ? gfxRestoreFunc_() : true;
}

// Tears down in dependency order: drawing state, then textures and targets, then the buffers after
// they are unbound, and the device last, since every other object came from it.
void Engine_Impl::Gfx_Done()
{
    vertices_ = nullptr;
    primitiveCount_ = 0;
    currentTexture_ = nullptr;
    currentTexture2_ = nullptr;
    currentBlend_ = -1;
    // Every texture made here goes with the device, listed or not: nothing
    // could draw with it any more.
    textures_.clear();
    // Cleared before targets_ so it never points at a freed target.
    currentTarget_ = nullptr;
    targets_.clear();
    if (device_) {
        device_->SetIndexBuffer(nullptr);
        device_->SetVertexBuffer(nullptr);
    }
    indexBuffer_.reset();
    vertexBuffer_.reset();
    device_.reset();
    presentation_ = nullptr;
    gfxStarted_ = false;
}

// Only a window with a parent is resized this way, and sizes of zero or less are ignored. Only the
// windowed presentation takes the new size.
void Engine_Impl::Gfx_Resize(int width, int height)
{
    if (!parentWindow_ || !device_ || width <= 0 || height <= 0)
        return;
    windowedPresentation_.width = width;
    windowedPresentation_.height = height;
    screenWidth_ = width;
    screenHeight_ = height;
    Gfx_SetProjectionMatrix(width, height);
    Gfx_Restore();
}

bool Engine_Impl::Gfx_HasInterface() const
{
    return gfxStarted_;
}

bool Engine_Impl::Gfx_HasDevice() const
{
    return device_ != nullptr;
}

bool Engine_Impl::Gfx_IsSceneOpen() const
{
    return vertices_ != nullptr;
}

// Refused when init could not settle a format for either mode. The window position is saved on
// leaving windowed mode so Window_Adjust can put it back on return.
void Engine_Impl::Gfx_SwitchWindowed(bool windowed)
{
    if (windowedPresentation_.format == platform::PixelFormat::Unknown ||
        fullScreenPresentation_.format == platform::PixelFormat::Unknown)
        return;
    if (windowed_ && !windowed && window_) {
        const platform::WindowRect area = window_->GetClientArea();
        windowedRect_.x = area.x;
        windowedRect_.y = area.y;
    }
    windowed_ = windowed;
    presentation_ = windowed ? &windowedPresentation_ : &fullScreenPresentation_;
    screenBpp_ = platform::HasEightBitChannels(presentation_->format) ? 32 : 16;
    Gfx_Restore();
    Window_Adjust();
}

void Engine_Impl::Gfx_SwitchPresentation(int32_t framesPerSecond)
{
    // Both presentations are updated so the choice survives a later windowed switch. The restore
    // applies it now.
    const bool vsync = framesPerSecond == ENGINE_FPS_VSYNC;
    windowedPresentation_.vsync = vsync;
    fullScreenPresentation_.vsync = vsync;
    Gfx_Restore();
}

void Engine_Impl::Gfx_ApplyTextureFilter()
{
    if (!device_)
        return;
    // Flushed first so the primitives already queued draw with the old sampling.
    Gfx_RenderBatch(false);
    device_->SetStage0Sampling(textureFilter_, textureClamp_);
}

void Engine_Impl::Gfx_ApplyTextureClamp()
{
    // Filter and clamp go to the device in one call, so a clamp change sends both.
    Gfx_ApplyTextureFilter();
}

void Engine_Impl::Window_Adjust()
{
    if (!window_)
        return;
    if (windowed_)
        window_->SetWindowed(windowedRect_);
    else
        window_->SetFullScreen();
}

// --- Scenes ------------------------------------------------------------------

void Engine_Impl::Gfx_SetProjectionMatrix(int width, int height)
{
    // Positions name pixel corners and the device samples at pixel centres,
    // half a pixel in: the plain mapping, with no half-pixel shift, puts a
    // texture drawn 1:1 texel on pixel, unblurred.
    projection_ = platform::Matrix4::Orthographic(0.0f, static_cast<float>(std::max(width, 1)),
                                                  0.0f, static_cast<float>(std::max(height, 1)),
                                                  0.0f, 1.0f);
    // The max(…, 1) above keeps a zero size from building a degenerate projection. Without a
    // device, projection_ is only stored, and Gfx_InitLost sends it later.
    if (device_)
        device_->SetProjection(projection_);
}

bool Engine_Impl::Gfx_BeginScene(Engine_Target* target)
{
    if (!device_)
        return false;
    // A lost device just refuses the scene so the caller can try again next frame. NeedsReset
    // restores first, and in windowed mode it rereads the desktop format, since the desktop may
    // have changed.
    switch (device_->CheckStatus()) {
    case platform::DeviceStatus::Lost:
        return false;
    case platform::DeviceStatus::NeedsReset:
        if (windowed_) {
            platform::VideoMode desktop;
            if (!platform::GetDesktopVideoMode(desktop) ||
                desktop.format == platform::PixelFormat::Unknown) {
                System_PostError("Can't determine desktop video mode");
                return false;
            }
            windowedPresentation_.format = desktop.format;
            screenBpp_ = platform::HasEightBitChannels(desktop.format) ? 32 : 16;
        }
        if (!Gfx_Restore())
            return false;
        break;
    case platform::DeviceStatus::Ready:
        break;
    }

    // Checked after the status, so a restore may already have closed an open scene.
    if (vertices_) {
        System_PostError("Gfx_BeginScene: Scene is already being rendered");
        return false;
    }

    // Only a real change of target touches the device. A target must be listed in targets_ and
    // still own its texture, which a failed restore can leave null; a null target means the
    // screen.
    if (target != currentTarget_) {
        const bool known =
            !target || std::any_of(targets_.begin(), targets_.end(),
                                   [target](const std::unique_ptr<Engine_Target>& listed) {
                                       return listed.get() == target;
                                   });
        const bool set =
            known && (target ? target->texture &&
                                   device_->SetRenderTarget(target->texture.get(),
                                                            target->depth.get())
                             : device_->SetRenderTarget(nullptr, nullptr));
        if (!set) {
            System_PostError("Gfx_BeginScene: Can't set render target");
            return false;
        }
        // A new target gets its own depth setting, a projection of its size, an identity view and
        // cleared clipping.
        device_->SetDepthTest(target ? target->depth != nullptr : presentation_->depthBuffer);
        if (target)
            Gfx_SetProjectionMatrix(target->width, target->height);
        else
            Gfx_SetProjectionMatrix(screenWidth_, screenHeight_);
        view_ = platform::Matrix4::Identity();
        device_->SetView(view_);
        currentTarget_ = target;
        clipEmpty_ = false;
    }

    // The locked pointer is the open-scene flag. A failed lock leaves the scene closed and returns
    // false.
    vertices_ = static_cast<Engine_Vertex*>(vertexBuffer_ ? vertexBuffer_->Lock() : nullptr);
    return vertices_ != nullptr;
}

void Engine_Impl::Gfx_EndScene()
{
    if (!vertices_)
        return;
    // The final flush leaves vertices_ null, which closes the scene.
    Gfx_RenderBatch(true);
    // Wait until the frame is drawn, so that no frame queues up behind it.
    device_->Finish();
    // Only the screen is presented. A target's contents stay in its texture.
    if (!currentTarget_)
        device_->Present();
}

// Unlocks with the bytes written, draws, and relocks for the next batch unless the scene is
// ending. If the relock fails, the scene is closed.
void Engine_Impl::Gfx_RenderBatch(bool endOfScene)
{
    if (!vertices_)
        return;
    // With empty clipping the queued primitives are thrown away, not drawn.
    const bool draw = primitiveCount_ > 0 && !clipEmpty_;
    // The kind's number is its vertices per primitive.
    vertexBuffer_->Unlock(draw ? static_cast<size_t>(primitiveCount_) * primitiveKind_ *
                                     sizeof(Engine_Vertex)
                               : 0);
    if (draw)
        device_->Draw(ToPrimitive(primitiveKind_), primitiveCount_);
    primitiveCount_ = 0;
    vertices_ = endOfScene ? nullptr : static_cast<Engine_Vertex*>(vertexBuffer_->Lock());
}

void Engine_Impl::Gfx_Clear(uint32_t color)
{
    // Skipped under empty clipping. The depth buffer is cleared only when the current target or
    // the presentation has one.
    if (!device_ || clipEmpty_)
        return;
    device_->Clear(color, currentTarget_ ? currentTarget_->depth != nullptr
                                         : presentation_ && presentation_->depthBuffer);
}

// --- Batching ----------------------------------------------------------------

void Engine_Impl::Gfx_BindTextures(Engine_Texture* tex, Engine_Texture* tex2)
{
    // Only a slot that changed is sent to the device.
    if (tex != currentTexture_) {
        device_->SetTexture(0, Gfx_DeviceTexture(tex));
        currentTexture_ = tex;
    }
    if (tex2 != currentTexture2_) {
        device_->SetTexture(1, Gfx_DeviceTexture(tex2));
        currentTexture2_ = tex2;
    }
}

// Scales stage 1 so the second texture's texels line up with the first's. U is measured along edge
// v0→v1 and V along edge v1→v2. Example: a 256-wide texture spanning tx 0 to 1 (256 texels) and a
// 512-wide one spanning tx2 0 to 0.5 (256 texels), with scale2x 1, give scaleU 1.
void Engine_Impl::Gfx_SetSecondTextureTransform(const Engine_Quad& quad)
{
    const Engine_Vertex* v = quad.v;
    const float width = static_cast<float>(Texture_GetWidth(quad.tex, false));
    const float height = static_cast<float>(Texture_GetHeight(quad.tex, false));
    const float width2 = static_cast<float>(Texture_GetWidth(quad.tex2, false));
    const float height2 = static_cast<float>(Texture_GetHeight(quad.tex2, false));
    const float scaleU = SecondTextureScale(width * (v[1].tx - v[0].tx),
                                            width2 * (v[1].tx2 - v[0].tx2), quad.scale2x);
    const float scaleV = SecondTextureScale(height * (v[2].ty - v[1].ty),
                                            height2 * (v[2].ty2 - v[1].ty2), quad.scale2y);
    device_->SetStage1Transform(scaleU, scaleV, -quad.offset2x, -quad.offset2y);
}

void Engine_Impl::Gfx_RenderQuad(const Engine_Quad* quad)
{
    if (!vertices_ || !quad)
        return;
    // A new batch starts when the kind, the room left, either texture or the blend differs. The
    // 1000-quad cap matches the index buffer.
    if (primitiveKind_ != PRIM_QUADS || primitiveCount_ >= kMaxQuads ||
        quad->tex != currentTexture_ || quad->tex2 != currentTexture2_ ||
        quad->blend != currentBlend_) {
        Gfx_RenderBatch(false);
        primitiveKind_ = PRIM_QUADS;
        if (quad->blend != currentBlend_)
            Gfx_SetBlendMode(quad->blend);
        Gfx_BindTextures(quad->tex, quad->tex2);
    }
    // The transform in force when the batch is drawn serves all its quads.
    if (quad->tex2)
        Gfx_SetSecondTextureTransform(*quad);
    // Quad n fills vertices 4n to 4n+3, the ones the index buffer expects.
    std::memcpy(vertices_ + primitiveCount_ * 4, quad->v, sizeof(quad->v));
    ++primitiveCount_;
}

// The second texture argument is ignored; the quad draws like any other.
void Engine_Impl::Gfx_RenderVideoQuad(const Engine_Quad* quad, Engine_Texture*)
{
    Gfx_RenderQuad(quad);
}

void Engine_Impl::Gfx_RenderTriple(const Engine_Triple* triple)
{
    if (!vertices_ || !triple)
        return;
    if (primitiveKind_ != PRIM_TRIPLES || primitiveCount_ >= kMaxTriples ||
        triple->tex != currentTexture_ || triple->blend != currentBlend_) {
        Gfx_RenderBatch(false);
        primitiveKind_ = PRIM_TRIPLES;
        if (triple->blend != currentBlend_)
            Gfx_SetBlendMode(triple->blend);
        // Stage 1 is emptied for every new triple batch, since triples carry no second texture.
        if (triple->tex != currentTexture_) {
            device_->SetTexture(0, Gfx_DeviceTexture(triple->tex));
            currentTexture_ = triple->tex;
        }
        device_->SetTexture(1, nullptr);
        currentTexture2_ = nullptr;
    }
    std::memcpy(vertices_ + primitiveCount_ * 3, triple->v, sizeof(triple->v));
    ++primitiveCount_;
}

void Engine_Impl::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z)
{
    if (!vertices_)
        return;
    // Lines are untextured and always use BLEND_ALPHA, so any textured or differently blended
    // batch is flushed first.
    if (primitiveKind_ != PRIM_LINES || primitiveCount_ >= kMaxLines || currentTexture_ ||
        currentTexture2_ || currentBlend_ != BLEND_ALPHA) {
        Gfx_RenderBatch(false);
        primitiveKind_ = PRIM_LINES;
        if (currentBlend_ != BLEND_ALPHA)
            Gfx_SetBlendMode(BLEND_ALPHA);
        Gfx_BindTextures(nullptr, nullptr);
    }
    Engine_Vertex* v = vertices_ + primitiveCount_ * 2;
    // Texture coordinates are zero, since no texture is bound for lines.
    v[0] = Engine_Vertex{x1, y1, z, color, 0.0f, 0.0f, 0.0f, 0.0f};
    v[1] = Engine_Vertex{x2, y2, z, color, 0.0f, 0.0f, 0.0f, 0.0f};
    ++primitiveCount_;
}

// Flushes and hands the caller the start of the locked buffer to fill directly. Gfx_FinishBatch
// must then report how many primitives were written. The limit is 4000 / kind: 1000 quads, 1333
// triples or 2000 lines.
Engine_Vertex* Engine_Impl::Gfx_StartBatch(PrimitiveType kind, Engine_Texture* tex,
                                           Engine_Texture* tex2, BlendFlags blend,
                                           int32_t* maxPrimitives)
{
    if (!vertices_ || !IsPrimitiveKind(kind))
        return nullptr;
    Gfx_RenderBatch(false);
    primitiveKind_ = kind;
    if (blend != currentBlend_)
        Gfx_SetBlendMode(blend);
    // No stage 1 transform is set here; quads with a second texture draw with whatever transform
    // is in force.
    Gfx_BindTextures(tex, tex2);
    if (maxPrimitives)
        *maxPrimitives = kVertexBufferVertices / kind;
    return vertices_;
}

void Engine_Impl::Gfx_FinishBatch(int32_t primitives)
{
    if (!vertices_)
        return;
    // Never more than the buffer holds, whatever the caller claims.
    primitiveCount_ = std::clamp(primitives, 0, kVertexBufferVertices / primitiveKind_);
}

// Custom blends take both factors from the tables and leave depth write and the colour operation
// as they were. Other blends always use SourceAlpha as the source and apply only the bits that
// changed since currentBlend_.
void Engine_Impl::Gfx_SetBlendMode(int32_t blend)
{
    if (!device_)
        return;
    if (blend & BLEND_CUSTOM) {
        blendTarget_ =
            ChooseFactor(blend, kTargetFactors, platform::BlendFactor::InverseSourceAlpha);
        device_->SetBlendFactors(
            ChooseFactor(blend, kSourceFactors, platform::BlendFactor::SourceAlpha),
            blendTarget_);
        // Keeps the alpha modulation choice made by the last non-custom blend.
        device_->SetStage1Modulation(true, stage1ModulatesAlpha_);
    } else {
        const int32_t changed = blend ^ currentBlend_;
        // Without the alpha bit the target factor is One, so colour adds onto what is already
        // drawn.
        if (changed & BLEND_ALPHA)
            blendTarget_ = (blend & BLEND_ALPHA) ? platform::BlendFactor::InverseSourceAlpha
                                                 : platform::BlendFactor::One;
        device_->SetBlendFactors(platform::BlendFactor::SourceAlpha, blendTarget_);
        if (changed & BLEND_WRITE_Z)
            device_->SetDepthWrite((blend & BLEND_WRITE_Z) != 0);
        if (changed & BLEND_ADD_COLOR)
            device_->SetStage0Operation((blend & BLEND_ADD_COLOR)
                                            ? platform::ColorOperation::Add
                                            : platform::ColorOperation::Modulate);
        device_->SetStage1Modulation(true, true);
        stage1ModulatesAlpha_ = true;
    }
    currentBlend_ = blend;
}

// --- Clipping and transform ------------------------------------------------

void Engine_Impl::Gfx_SetClipping(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!device_)
        return;
    // Clipping is measured against the current target, or the screen when there is none.
    const int64_t targetWidth = currentTarget_ ? currentTarget_->width : screenWidth_;
    const int64_t targetHeight = currentTarget_ ? currentTarget_->height : screenHeight_;
    // Wide arithmetic: callers' rectangles may reach far outside the target.
    int64_t left = x, top = y, width = w, height = h;
    // A zero width means no clipping: the whole target.
    if (w == 0) {
        left = 0;
        top = 0;
        width = targetWidth;
        height = targetHeight;
    } else {
        // Parts above or left of the target are cut off. Example: x = -10, w = 100 on a 640-wide
        // target gives left 0, width 90.
        if (left < 0) {
            width += left;
            left = 0;
        }
        if (top < 0) {
            height += top;
            top = 0;
        }
        // A rectangle wholly outside the target clamps to zero size. Example: x = 700 on a
        // 640-wide target gives left 640 and width 0.
        left = std::min(left, targetWidth);
        top = std::min(top, targetHeight);
        width = std::max<int64_t>(std::min(width, targetWidth - left), 0);
        height = std::max<int64_t>(std::min(height, targetHeight - top), 0);
    }

    // Flushed first so queued primitives keep the old viewport and projection.
    Gfx_RenderBatch(false);
    device_->SetViewport(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                         static_cast<int>(height));
    // Nothing left to draw into: no projection can map onto an empty
    // rectangle, and drawing stops until the clipping changes.
    clipEmpty_ = width == 0 || height == 0;
    if (clipEmpty_)
        return;
    // The projection spans the clip rectangle itself, so coordinates stay in target pixels inside
    // the viewport.
    projection_ = platform::Matrix4::Orthographic(
        static_cast<float>(left), static_cast<float>(left + width), static_cast<float>(top),
        static_cast<float>(top + height), 0.0f, 1.0f);
    device_->SetProjection(projection_);
}

void Engine_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rotation,
                                   float hscale, float vscale)
{
    using platform::Matrix4;
    // Only vscale 0 selects the identity; hscale 0 still builds a matrix. Left to right, the
    // factors translate by (-x, -y), scale, rotate by -rotation and translate by (x + dx, y + dy).
    const Matrix4 view = vscale == 0.0f
                             ? Matrix4::Identity()
                             : Matrix4::Translation(-x, -y, 0.0f) *
                                   Matrix4::Scaling(hscale, vscale, 1.0f) *
                                   Matrix4::RotationZ(-rotation) *
                                   Matrix4::Translation(x + dx, y + dy, 0.0f);
    // Flushed first so queued primitives keep the view they were built under.
    Gfx_RenderBatch(false);
    view_ = view;
    if (device_)
        device_->SetView(view_);
}

// --- Hooks that do nothing -----------------------------------------------------

void Engine_Impl::Gfx_Reserved1(int32_t) {}
// Like its neighbours, this accepts its arguments and does nothing.
void Engine_Impl::Gfx_Reserved2(int32_t) {}
void Engine_Impl::Gfx_Reserved3() {}
void Engine_Impl::Gfx_Reserved4() {}
void Engine_Impl::Gfx_Reserved5() {}

// The containers arrive by value and are released on return; nothing else.
void Engine_Impl::Gfx_Reserved6(int32_t, int32_t, int32_t, int32_t, std::vector<float>,
                                std::vector<float>)
{
}

void Engine_Impl::Gfx_Reserved7(int32_t, int32_t, int32_t) {}

int32_t Engine_Impl::Gfx_Reserved8(int32_t, int32_t)
{
    // The same answer for every input.
    return -1;
}

// Called in name only; it has no effect.
void Engine_Impl::Gfx_QuadDoneHook() {}
void Engine_Impl::Gfx_Reserved9(int32_t, int32_t, int32_t) {}
void Engine_Impl::Gfx_BeginGroup() {}
void Engine_Impl::Gfx_EndGroup() {}

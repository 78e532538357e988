// The graphics part of the engine core. Until the device exists every
// drawing operation does nothing and every query answers null, false or 0,
// as they do without an open scene; start-up succeeds so that the window,
// the frame loop and the input queue run.

#include "engine/Engine_Impl.h"

void PaintWindowBlack(platform::Window* window) {}

bool Engine_Impl::Gfx_Init()
{
    gfxStarted_ = true;
    return true;
}

void Engine_Impl::Gfx_Done()
{
    gfxStarted_ = false;
}

bool Engine_Impl::Gfx_Restore()
{
    return gfxRestoreFunc_ ? gfxRestoreFunc_() : true;
}

void Engine_Impl::Gfx_Resize(int width, int height) {}

bool Engine_Impl::Gfx_HasInterface() const
{
    return gfxStarted_;
}

bool Engine_Impl::Gfx_HasDevice() const
{
    return false;
}

bool Engine_Impl::Gfx_IsSceneOpen() const
{
    return false;
}

void Engine_Impl::Gfx_SwitchWindowed(bool windowed)
{
    windowed_ = windowed;
    Window_Adjust();
}

void Engine_Impl::Gfx_SwitchPresentation(int32_t framesPerSecond) {}

void Engine_Impl::Gfx_ApplyTextureFilter() {}

void Engine_Impl::Gfx_ApplyTextureClamp() {}

void Engine_Impl::Window_Adjust()
{
    if (!window_)
        return;
    if (windowed_)
        window_->SetWindowed(windowedRect_);
    else
        window_->SetFullScreen();
}

void Engine_Impl::System_Snapshot(const char* fileName) {}

bool Engine_Impl::Gfx_BeginScene(Engine_Target* target)
{
    return false;
}

void Engine_Impl::Gfx_EndScene() {}
void Engine_Impl::Gfx_Reserved1(int32_t) {}
void Engine_Impl::Gfx_Reserved2(int32_t) {}
void Engine_Impl::Gfx_Reserved3() {}
void Engine_Impl::Gfx_Reserved4() {}
void Engine_Impl::Gfx_Clear(uint32_t color) {}
void Engine_Impl::Gfx_Reserved5() {}
void Engine_Impl::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {}
void Engine_Impl::Gfx_RenderTriple(const Engine_Triple* triple) {}
void Engine_Impl::Gfx_RenderVideoQuad(const Engine_Quad* quad, Engine_Texture* videoTexture) {}
void Engine_Impl::Gfx_RenderQuad(const Engine_Quad* quad) {}

// The containers arrive by value and are released on return; nothing else.
void Engine_Impl::Gfx_Reserved6(int32_t, int32_t, int32_t, int32_t, std::vector<float>,
                                std::vector<float>)
{
}

void Engine_Impl::Gfx_Reserved7(int32_t, int32_t, int32_t) {}

int32_t Engine_Impl::Gfx_Reserved8(int32_t, int32_t)
{
    return -1;
}

void Engine_Impl::Gfx_QuadDoneHook() {}
void Engine_Impl::Gfx_Reserved9(int32_t, int32_t, int32_t) {}

Engine_Vertex* Engine_Impl::Gfx_StartBatch(PrimitiveType kind, Engine_Texture* tex,
                                           Engine_Texture* tex2, BlendFlags blend,
                                           int32_t* maxPrimitives)
{
    return nullptr;
}

void Engine_Impl::Gfx_BeginGroup() {}
void Engine_Impl::Gfx_EndGroup() {}
void Engine_Impl::Gfx_FinishBatch(int32_t primitives) {}
void Engine_Impl::Gfx_SetClipping(int32_t x, int32_t y, int32_t w, int32_t h) {}
void Engine_Impl::Gfx_SetTransform(float x, float y, float dx, float dy, float rotation,
                                   float hscale, float vscale)
{
}

Engine_Target* Engine_Impl::Target_Create(int32_t width, int32_t height, bool depthBuffer)
{
    return nullptr;
}

void Engine_Impl::Target_Free(Engine_Target* target) {}

Engine_Texture* Engine_Impl::Target_GetTexture(Engine_Target* target)
{
    return nullptr;
}

Engine_Texture* Engine_Impl::Texture_Create(int32_t width, int32_t height)
{
    return nullptr;
}

Engine_Texture* Engine_Impl::Texture_Load(const char* fileNameOrData, uint32_t size, bool mipmap)
{
    return nullptr;
}

void Engine_Impl::Texture_Free(Engine_Texture* tex) {}

int32_t Engine_Impl::Texture_GetWidth(Engine_Texture* tex, bool imageSize)
{
    return 0;
}

int32_t Engine_Impl::Texture_GetHeight(Engine_Texture* tex, bool imageSize)
{
    return 0;
}

uint32_t* Engine_Impl::Texture_Lock(Engine_Texture* tex, bool readOnly, int32_t left,
                                    int32_t top, int32_t width, int32_t height)
{
    return nullptr;
}

void Engine_Impl::Texture_Unlock(Engine_Texture* tex) {}

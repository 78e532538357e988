#pragma once

// A real engine window and OpenGL device through SDL's offscreen driver,
// with the renderer made on it: textures decode and upload for real, and a
// frame's pixels can be read back from the back buffer.

#include "engine/Engine_Impl.h"
#include "foundation/Pointer.h"
#include "platform/GraphicsDevice.h"
#include "render/EngineRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace test {

class HeadlessRenderer {
public:
    // A standard size: the engine's mode search keeps it for the window.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    HeadlessRenderer() : engine_(static_cast<Engine_Impl*>(Engine_Create()))
    {
        engine_->System_SetStateInt(ENGINE_SCREENWIDTH, kWidth);
        engine_->System_SetStateInt(ENGINE_SCREENHEIGHT, kHeight);
        // Point sampling: a texture drawn 1:1 shows its texels exactly.
        engine_->System_SetStateBool(ENGINE_TEXTUREFILTER, false);
        engine_->System_SetStateBool(ENGINE_WINDOWED, true);
        started_ = engine_->System_Initiate() && engine_->Gfx_HasDevice();
        renderer_ = new pr::EngineRenderer();
        renderer_->Release();
    }
    ~HeadlessRenderer()
    {
        renderer_ = nullptr;
        engine_->System_Shutdown();
        engine_->Release();
    }
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    bool Started() const { return started_; }
    const char* Error() { return engine_->System_GetErrorMessage(); }

    // One frame cleared to black, drawn and presented; then its pixels
    // (0xAARRGGBB, rows top to bottom) are read back.
    bool Frame(const std::function<void()>& draw)
    {
        if (!engine_->Gfx_BeginScene(nullptr))
            return false;
        engine_->Gfx_Clear(0xFF000000u);
        draw();
        engine_->Gfx_EndScene();
        int width = 0, height = 0;
        return engine_->Gfx_GetDevice()->ReadBackBuffer(pixels_, width, height) &&
               width == kWidth && height == kHeight;
    }

    // The colour at a pixel of the last frame, without its alpha byte.
    uint32_t At(int x, int y) const { return pixels_[size_t(y) * kWidth + size_t(x)] & 0xFFFFFFu; }

private:
    Engine_Impl* engine_;
    bool started_ = false;
    ph::Pointer<pr::EngineRenderer> renderer_;
    std::vector<uint32_t> pixels_;
};

} // namespace test

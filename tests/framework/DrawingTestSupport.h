#pragma once

// The engine's real drawing (OpenGL, headless) for scene tests that check
// pixels: a 640 x 480 window (a size the mode search finds), textures made from texels, one frame at a time,
// and the back buffer read afterwards.

#include "../engine/EngineFixture.h"
#include "foundation/Pointer.h"
#include "render/EngineTexture.h"

#include <functional>
#include <vector>

class DrawingFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->System_SetStateInt(ENGINE_SCREENWIDTH, kWidth);
        engine->System_SetStateInt(ENGINE_SCREENHEIGHT, kHeight);
        engine->System_SetStateBool(ENGINE_TEXTUREFILTER, false);
        StartWindow(true);
        ASSERT_TRUE(engine->Gfx_HasDevice());
    }

    // A texture of ARGB texels, rows top to bottom. Everything made from it
    // must be gone before the fixture's end releases the engine.
    ph::Pointer<pr::Texture> MakeTexture(int width, int height, const std::vector<uint32_t>& texels)
    {
        auto* texture = new pr::EngineTexture();
        ph::Pointer<pr::Texture> pointer(texture);
        texture->Release();
        EXPECT_TRUE(texture->Create(width, height));
        uint32_t* surface = texture->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadWrite);
        EXPECT_NE(surface, nullptr);
        if (surface) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    surface[y * texture->GetSurfaceWidth() + x] = texels[y * width + x];
            }
            texture->Unlock();
        }
        return pointer;
    }

    // One frame on a black screen, then the back buffer is read.
    void Frame(const std::function<void()>& draw)
    {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr)) << engine->System_GetErrorMessage();
        engine->Gfx_Clear(0xFF000000);
        draw();
        engine->Gfx_EndScene();
        int width = 0, height = 0;
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
    }

    // The colour at a pixel, 0xRRGGBB.
    uint32_t At(int x, int y) const { return pixels[y * kWidth + x] & 0xFFFFFF; }

    std::vector<uint32_t> pixels;
};

// Channels within one step of each other (blending rounds either way).
inline bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        if (ca - cb > 1 || cb - ca > 1)
            return false;
    }
    return true;
}

/*
 * A graphics device for tests that draws nothing and records each call the engine makes into
 * public fields, which the tests then read back. Buffers count themselves in liveBuffers while
 * they exist, and Reset reports failure unless that count is zero, so a test can tell whether the
 * engine released its buffers before resetting. Vertex data written through Lock and Unlock stays
 * in the buffer. Each Draw copies the written part of the buffer last given to SetVertexBuffer
 * into the draws list. Textures keep their pixels in memory, so pixel writes can be read back.
 */
#pragma once

// A graphics device that draws nothing and writes down what the engine asks
// of it, so that batching and state changes can be checked without GL.

#include "platform/GpuVertex.h"
#include "platform/GraphicsDevice.h"

#include <cstring>
#include <string>
#include <vector>

struct RecordedDraw {
    platform::Primitive primitive;
    int count;
    std::vector<platform::GpuVertex> vertices; // what the buffer held
};

struct RecordedViewport {
    int x, y, width, height;
};

class RecordingDevice : public platform::GraphicsDevice {
public:
    // Owns a byte vector of the requested size. Lock hands out that storage, and Unlock only
    // records how many bytes were filled, which bounds what Draw later copies.
    class Buffer : public platform::GpuBuffer {
    public:
        Buffer(RecordingDevice& device, size_t size)
            : GpuBuffer(size), device_(device), bytes_(size)
        {
            // Paired with the decrement in the destructor, so liveBuffers equals the number of
            // buffers not yet destroyed.
            ++device_.liveBuffers;
        }
        ~Buffer() override { --device_.liveBuffers; }
        void* Lock() override { return bytes_.data(); }
        void Unlock(size_t bytesWritten) override { written = bytesWritten; }
        const unsigned char* Bytes() const { return bytes_.data(); }
        size_t written = 0;

    private:
        RecordingDevice& device_;
        std::vector<unsigned char> bytes_;
    };

    class Texture : public platform::GpuTexture {
    public:
        Texture(int width, int height, platform::PixelFormat format, int levels, bool target)
            : GpuTexture(width, height, format, levels, target),
              pixels(static_cast<size_t>(width) * height)
        {
        }
        // One uint32_t per pixel in row-major order, Width() pixels per row; render targets use
        // the same storage.
        std::vector<uint32_t> pixels;

    protected:
        bool ReadPixels(int left, int top, int width, int height, uint32_t* out,
                        int pitch) override
        {
            // pitch counts uint32_t elements because it offsets a uint32_t pointer, while width*4
            // is the byte length of one row. For example, with left 2 and top 1 on a 16-wide
            // texture, row 0 starts at pixels[18].
            for (int row = 0; row < height; ++row)
                std::memcpy(out + row * pitch, &pixels[(top + row) * Width() + left], width * 4);
            return true;
        }
        bool WritePixels(int left, int top, int width, int height, const uint32_t* in,
                         int pitch) override
        {
            for (int row = 0; row < height; ++row)
                std::memcpy(&pixels[(top + row) * Width() + left], in + row * pitch, width * 4);
            return true;
        }
    };

    class Depth : public platform::GpuDepthBuffer {
    public:
        Depth(int width, int height) : GpuDepthBuffer(width, height) {}
    };

    platform::AdapterInfo GetAdapterInfo() const override
    {
        platform::AdapterInfo info;
        info.driver = "recording";
        // Two stages, matching the stage-0 and stage-1 setters below.
        info.maxSimultaneousTextures = 2;
        return info;
    }
    platform::DeviceStatus CheckStatus() override { return platform::DeviceStatus::Ready; }
    bool Reset(const platform::PresentationSettings& newSettings) override
    {
        ++resets;
        // Recorded before the check, so a test can see how many buffers were still alive at the
        // reset even though the result only says whether that count was zero.
        liveBuffersAtReset = liveBuffers;
        settings = newSettings;
        return liveBuffers == 0;
    }
    const platform::PresentationSettings& GetSettings() const override { return settings; }
    void SimulateLoss(int) override {}
    void Finish() override {}
    bool Present() override
    {
        ++presents;
        return true;
    }
    bool ReadBackBuffer(std::vector<uint32_t>& pixels, int& width, int& height) override
    {
        width = settings.width;
        height = settings.height;
        // Returns an opaque black image sized from the settings given to the last Reset; draws
        // never change it.
        pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
        return true;
    }

    std::unique_ptr<platform::GpuBuffer> CreateVertexBuffer(size_t bytes) override
    {
        auto buffer = std::make_unique<Buffer>(*this, bytes);
        // Keeps only the most recent buffer; vertexBuffersMade counts all of them, so a test can
        // detect that a buffer was recreated.
        vertexBufferMade = buffer.get();
        ++vertexBuffersMade;
        return buffer;
    }
    std::unique_ptr<platform::GpuBuffer> CreateIndexBuffer(size_t bytes) override
    {
        auto buffer = std::make_unique<Buffer>(*this, bytes);
        indexBufferMade = buffer.get();
        return buffer;
    }
    std::unique_ptr<platform::GpuTexture> CreateTexture(int width, int height,
                                                        platform::PixelFormat format,
                                                        int levels) override
    {
        // A level count of 0 is stored as 1.
        return std::make_unique<Texture>(width, height, format, levels == 0 ? 1 : levels, false);
    }
    std::unique_ptr<platform::GpuTexture> CreateRenderTarget(int width, int height,
                                                             platform::PixelFormat format) override
    {
        return std::make_unique<Texture>(width, height, format, 1, true);
    }
    std::unique_ptr<platform::GpuDepthBuffer> CreateDepthBuffer(int width, int height) override
    {
        return std::make_unique<Depth>(width, height);
    }

    bool SetRenderTarget(platform::GpuTexture* color, platform::GpuDepthBuffer*) override
    {
        target = color;
        return true;
    }
    void SetViewport(int x, int y, int width, int height) override
    {
        viewports.push_back({x, y, width, height});
    }
    void Clear(uint32_t color, bool) override { clears.push_back(color); }

    void SetView(const platform::Matrix4& matrix) override { view = matrix; }
    void SetProjection(const platform::Matrix4& matrix) override { projection = matrix; }
    void SetBlendFactors(platform::BlendFactor src, platform::BlendFactor dst) override
    {
        source = src;
        destination = dst;
    }
    void SetDepthWrite(bool on) override { depthWrite = on; }
    void SetDepthTest(bool) override {}
    void SetStage0Operation(platform::ColorOperation operation) override
    {
        stage0Operation = operation;
    }
    void SetStage0Sampling(bool, bool) override {}
    void SetStage1Modulation(bool, bool) override {}
    void SetStage1Transform(float scaleU, float scaleV, float offsetU, float offsetV) override
    {
        stage1[0] = scaleU;
        stage1[1] = scaleV;
        stage1[2] = offsetU;
        stage1[3] = offsetV;
    }
    void SetTexture(int stage, platform::GpuTexture* texture) override
    {
        textureCalls.push_back({stage, texture});
    }

    void SetVertexBuffer(platform::GpuBuffer* buffer) override
    {
        // The cast assumes each buffer set here came from this device's Create calls. A null
        // buffer makes later draws record no vertices.
        vertexBuffer = static_cast<Buffer*>(buffer);
    }
    void SetIndexBuffer(platform::GpuBuffer*) override {}
    void Draw(platform::Primitive primitive, int count) override
    {
        RecordedDraw draw{primitive, count, {}};
        if (vertexBuffer) {
            const auto* first =
                reinterpret_cast<const platform::GpuVertex*>(vertexBuffer->Bytes());
            // Copies only the bytes reported by the last Unlock, rounded down to whole GpuVertex
            // records.
            draw.vertices.assign(first,
                                 first + vertexBuffer->written / sizeof(platform::GpuVertex));
        }
        draws.push_back(std::move(draw));
    }

    struct TextureCall {
        int stage;
        platform::GpuTexture* texture;
    };

    platform::PresentationSettings settings;
    int liveBuffers = 0;
    int resets = 0;
    // -1 means Reset has not been called.
    int liveBuffersAtReset = -1;
    int presents = 0;
    Buffer* vertexBuffer = nullptr;
    Buffer* vertexBufferMade = nullptr;
    int vertexBuffersMade = 0;
    Buffer* indexBufferMade = nullptr;
    platform::GpuTexture* target = nullptr;
    std::vector<RecordedDraw> draws;
    std::vector<RecordedViewport> viewports;
    std::vector<uint32_t> clears;
    // Every SetTexture call in order, including calls with null, so a test can check unbinding.
    std::vector<TextureCall> textureCalls;
    // These defaults (identity matrices, One/Zero blending, depth writes on, modulate, unit scale
    // and zero offset) are what a test compares against when the engine has set nothing.
    platform::Matrix4 view = platform::Matrix4::Identity();
    platform::Matrix4 projection = platform::Matrix4::Identity();
    platform::BlendFactor source = platform::BlendFactor::One;
    platform::BlendFactor destination = platform::BlendFactor::Zero;
    bool depthWrite = true;
    platform::ColorOperation stage0Operation = platform::ColorOperation::Modulate;
    float stage1[4] = {1, 1, 0, 0};
};

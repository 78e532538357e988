// The recording half of GlGraphicsDevice (the device itself is in
// GlGraphicsDevice.cpp).
#include "platform/GlGraphicsDevice.h"

#include "platform/GlBuffer.h"
#include "platform/GlTexture.h"
#include "platform/GpuVertex.h"

#include <algorithm>
#include <cstring>

// --- Recorded frames ---------------------------------------------------------
//
// Drawing into the back buffer is recorded, not run, from one Present to the
// next. At Present the frame is run, unless it is the same to the byte as
// the frame shown before it (the same starting state, the same calls, the
// same vertices and textures whose contents have not changed since): the back
// buffer then already holds its picture, and only the showing is done. A
// still scene thus costs the rasteriser nothing. Anything that leaves the
// recording (another render target, a read of the back buffer, a texture or
// buffer changing or going) first runs what was recorded, and that frame is
// drawn as it goes.

namespace platform {

enum class GlGraphicsDevice::Op : uint8_t {
    State,
    Viewport,
    Clear,
    View,
    Projection,
    Blend,
    DepthWrite,
    DepthTest,
    Stage0Operation,
    // Tags of the recorded command stream. Each tag is followed by exactly the operands its Set
    // method puts, and Replay must read them back in the same order and sizes, or every later
    // command is misread.
    Stage0Sampling,
    Stage1Modulation,
    Stage1Transform,
    Texture,
    VertexBuffer,
    IndexBuffer,
    Draw,
};

namespace {

// The number of vertices one primitive of the given kind reads, used to size the bytes a recorded
// draw copies. Any value outside the three kinds gives 0, so such a draw records no vertices.
size_t VerticesPerPrimitive(Primitive primitive)
{
    switch (primitive) {
    case Primitive::LineList: return 2;
    case Primitive::TriangleList: return 3;
    case Primitive::IndexedQuads: return 4;
    }
    return 0;
}

} // namespace

// Everything a frame's drawing starts from, so that equal recordings mean
// equal pictures.
struct GlGraphicsDevice::StartingState {
    int viewport[4];
    Matrix4 view;
    Matrix4 projection;
    float stage1Transform[4];
    // Pointers compared only as identities with the previous frame's; textureStamps tells whether
    // the same texture's contents changed in between.
    const void* textures[2];
    uint64_t textureStamps[2];
    const void* vertexBuffer;
    const void* indexBuffer;
    BlendFactor blendSource;
    BlendFactor blendTarget;
    ColorOperation stage0Operation;
    uint8_t flags; // depth write, depth test, linear, clamp, stage 1 colour, stage 1 alpha
};

// Runs what was recorded before the resource changes, so those draws see the old contents. It then
// marks the frame as not intact, so Present cannot take it as a repeat of the frame before.
void GlGraphicsDevice::BeforeResourceChange(void* device)
{
    auto* self = static_cast<GlGraphicsDevice*>(device);
    self->Flush();
    self->frameIntact_ = false;
}

void GlGraphicsDevice::StartRecording()
{
    frame_.Clear();
    frameIntact_ = true;
    // Only the back buffer is recorded. With no back framebuffer, or with a colour render target
    // set, every Set call below applies at once.
    recording_ = backFramebuffer_ != 0 && !state_->targetColor;
    if (!recording_)
        return;
    StartingState start;
    // Zeroed first so that padding bytes are zero too. The recorded frame is compared to the byte,
    // and stray padding would make equal states look different.
    std::memset(&start, 0, sizeof(start));
    std::copy(viewport_, viewport_ + 4, start.viewport);
    start.view = view_;
    start.projection = projection_;
    std::copy(stage1Transform_, stage1Transform_ + 4, start.stage1Transform);
    for (int stage = 0; stage < 2; ++stage) {
        auto* texture = static_cast<GlTexture*>(state_->stageTextures[stage]);
        start.textures[stage] = texture;
        start.textureStamps[stage] = texture ? texture->Stamp() : 0;
    }
    start.vertexBuffer = state_->vertexBuffer;
    start.indexBuffer = state_->indexBuffer;
    start.blendSource = blendSource_;
    start.blendTarget = blendTarget_;
    start.stage0Operation = stage0Operation_;
    // Bit 0 is depth write, 1 depth test, 2 linear, 3 clamp, 4 stage 1 colour and 5 stage 1 alpha.
    // For example, depth test and linear sampling alone give 2 + 4 = 6.
    start.flags = static_cast<uint8_t>(depthWrite_ | depthTest_ << 1 | samplingLinear_ << 2 |
                                       samplingClamp_ << 3 | stage1Color_ << 4 |
                                       stage1Alpha_ << 5);
    // The starting state leads the frame, so two frames compare equal only when they also start
    // from the same state.
    frame_.Put(Op::State);
    frame_.Put(start);
    // Draw copies vertices from this buffer, so it must start as the buffer already bound;
    // SetVertexBuffer keeps it current afterwards.
    recordedVertexBuffer_ = static_cast<GlBuffer*>(state_->vertexBuffer);
}

void GlGraphicsDevice::Flush()
{
    if (!recording_)
        return;
    // Cleared before replaying, so a Flush reached again during the replay returns at once, and
    // later Set calls apply directly until StartRecording.
    recording_ = false;
    Replay(frame_);
    frame_.Clear();
    // The frame has been drawn piecemeal, so it no longer stands for a whole picture that can be
    // matched.
    frameIntact_ = false;
}

void GlGraphicsDevice::Replay(const CommandStream& stream)
{
    CommandStream::Reader in(stream);
    while (!in.AtEnd()) {
        switch (in.Get<Op>()) {
        // The starting state is used only for comparing frames. It was taken from the live state,
        // which recorded calls leave untouched, so it is passed over.
        case Op::State: in.Skip(sizeof(StartingState)); break;
        case Op::Viewport: {
            // Operands are read in separate declarations because the order in which function
            // arguments are evaluated is unspecified. Reading the declarators first and then the
            // last argument keeps x, y, w and h in stream order.
            const int x = in.Get<int>(), y = in.Get<int>(), w = in.Get<int>();
            ApplyViewport(x, y, w, in.Get<int>());
            break;
        }
        case Op::Clear: {
            const uint32_t color = in.Get<uint32_t>();
            ApplyClear(color, in.Get<bool>());
            break;
        }
        case Op::View: ApplyView(in.Get<Matrix4>()); break;
        case Op::Projection: ApplyProjection(in.Get<Matrix4>()); break;
        case Op::Blend: {
            const BlendFactor source = in.Get<BlendFactor>();
            ApplyBlendFactors(source, in.Get<BlendFactor>());
            break;
        }
        case Op::DepthWrite: ApplyDepthWrite(in.Get<bool>()); break;
        case Op::DepthTest: ApplyDepthTest(in.Get<bool>()); break;
        case Op::Stage0Operation: ApplyStage0Operation(in.Get<ColorOperation>()); break;
        case Op::Stage0Sampling: {
            const bool linear = in.Get<bool>();
            ApplyStage0Sampling(linear, in.Get<bool>());
            break;
        }
        case Op::Stage1Modulation: {
            const bool color = in.Get<bool>();
            ApplyStage1Modulation(color, in.Get<bool>());
            break;
        }
        case Op::Stage1Transform: {
            const float su = in.Get<float>(), sv = in.Get<float>(), ou = in.Get<float>();
            ApplyStage1Transform(su, sv, ou, in.Get<float>());
            break;
        }
        case Op::Texture: {
            const int stage = in.Get<int>();
            GlTexture* texture = in.Get<GlTexture*>();
            in.Get<uint64_t>(); // the stamp: for comparing only
            ApplyTexture(stage, texture);
            break;
        }
        case Op::VertexBuffer: ApplyVertexBuffer(in.Get<GlBuffer*>()); break;
        case Op::IndexBuffer: ApplyIndexBuffer(in.Get<GlBuffer*>()); break;
        case Op::Draw: {
            const Primitive primitive = in.Get<Primitive>();
            const int count = in.Get<int>();
            const size_t size = in.Get<size_t>();
            // Skip hands back where the copied vertices start, so the draw reads the bytes as they
            // stood when recorded, not the buffer's present contents.
            ApplyDraw(primitive, count, in.Skip(size), size);
            break;
        }
        }
    }
}

void GlGraphicsDevice::SetViewport(int x, int y, int width, int height)
{
    if (!recording_)
        return ApplyViewport(x, y, width, height);
    frame_.Put(Op::Viewport);
    // Width and height are stored clamped at 0, so a width of -5 is recorded as 0.
    for (int value : {x, y, std::max(width, 0), std::max(height, 0)})
        frame_.Put(value);
}

void GlGraphicsDevice::Clear(uint32_t color, bool depth)
{
    if (!recording_)
        return ApplyClear(color, depth);
    frame_.Put(Op::Clear);
    frame_.Put(color);
    frame_.Put(depth);
}

void GlGraphicsDevice::SetView(const Matrix4& view)
{
    if (!recording_)
        return ApplyView(view);
    frame_.Put(Op::View);
    frame_.Put(view);
}

void GlGraphicsDevice::SetProjection(const Matrix4& projection)
{
    if (!recording_)
        return ApplyProjection(projection);
    frame_.Put(Op::Projection);
    frame_.Put(projection);
}

void GlGraphicsDevice::SetBlendFactors(BlendFactor source, BlendFactor target)
{
    if (!recording_)
        return ApplyBlendFactors(source, target);
    frame_.Put(Op::Blend);
    frame_.Put(source);
    frame_.Put(target);
}

void GlGraphicsDevice::SetDepthWrite(bool on)
{
    if (!recording_)
        return ApplyDepthWrite(on);
    frame_.Put(Op::DepthWrite);
    frame_.Put(on);
}

void GlGraphicsDevice::SetDepthTest(bool on)
{
    if (!recording_)
        return ApplyDepthTest(on);
    frame_.Put(Op::DepthTest);
    frame_.Put(on);
}

void GlGraphicsDevice::SetStage0Operation(ColorOperation operation)
{
    if (!recording_)
        return ApplyStage0Operation(operation);
    frame_.Put(Op::Stage0Operation);
    frame_.Put(operation);
}

void GlGraphicsDevice::SetStage0Sampling(bool linear, bool clamp)
{
    if (!recording_)
        return ApplyStage0Sampling(linear, clamp);
    frame_.Put(Op::Stage0Sampling);
    frame_.Put(linear);
    frame_.Put(clamp);
}

void GlGraphicsDevice::SetStage1Modulation(bool color, bool alpha)
{
    if (!recording_)
        return ApplyStage1Modulation(color, alpha);
    frame_.Put(Op::Stage1Modulation);
    frame_.Put(color);
    frame_.Put(alpha);
}

void GlGraphicsDevice::SetStage1Transform(float scaleU, float scaleV, float offsetU, float offsetV)
{
    if (!recording_)
        return ApplyStage1Transform(scaleU, scaleV, offsetU, offsetV);
    frame_.Put(Op::Stage1Transform);
    for (float value : {scaleU, scaleV, offsetU, offsetV})
        frame_.Put(value);
}

void GlGraphicsDevice::SetTexture(int stage, GpuTexture* texture)
{
    // Only stages 0 and 1 exist; any other stage is ignored whether or not recording is on.
    if (stage < 0 || stage > 1)
        return;
    // A texture that is not a GlTexture, or that belongs to another context state, is bound as no
    // texture.
    GlTexture* glTexture = dynamic_cast<GlTexture*>(texture);
    if (glTexture && glTexture->State() != state_.get())
        glTexture = nullptr;
    if (!recording_)
        return ApplyTexture(stage, glTexture);
    frame_.Put(Op::Texture);
    frame_.Put(stage);
    frame_.Put(glTexture);
    // The stamp makes a later frame differ from this one once the texture's contents change, even
    // though the pointer stays the same.
    frame_.Put(glTexture ? glTexture->Stamp() : uint64_t(0));
}

void GlGraphicsDevice::SetVertexBuffer(GpuBuffer* buffer)
{
    // The same rule as for textures applies: a foreign buffer is treated as none.
    GlBuffer* glBuffer = dynamic_cast<GlBuffer*>(buffer);
    if (glBuffer && glBuffer->State() != state_.get())
        glBuffer = nullptr;
    if (!recording_)
        return ApplyVertexBuffer(glBuffer);
    frame_.Put(Op::VertexBuffer);
    frame_.Put(glBuffer);
    // Tracked so that Draw knows which buffer's bytes to copy.
    recordedVertexBuffer_ = glBuffer;
}

void GlGraphicsDevice::SetIndexBuffer(GpuBuffer* buffer)
{
    GlBuffer* glBuffer = dynamic_cast<GlBuffer*>(buffer);
    if (glBuffer && glBuffer->State() != state_.get())
        glBuffer = nullptr;
    if (!recording_)
        return ApplyIndexBuffer(glBuffer);
    frame_.Put(Op::IndexBuffer);
    frame_.Put(glBuffer);
}

void GlGraphicsDevice::Draw(Primitive primitive, int count)
{
    // Outside recording, the draw reads the bound buffer directly, with no copy.
    if (!recording_)
        return ApplyDraw(primitive, count, nullptr, 0);
    // A draw of nothing, or with no vertex buffer, records nothing, so it cannot change the
    // frame's bytes.
    if (count <= 0 || !recordedVertexBuffer_)
        return;
    // The vertices this draw reads, as they stand now: the buffer is written
    // again for the next draw.
    const size_t size = std::min(static_cast<size_t>(count) * VerticesPerPrimitive(primitive) *
                                     sizeof(GpuVertex),
                                 recordedVertexBuffer_->BytesWritten());
    // The size is count times vertices per primitive times the vertex size, capped at the bytes
    // written. For example, 10 triangles copy 30 vertices, but only 20 if the buffer holds 20
    // vertices' worth.
    frame_.Put(Op::Draw);
    frame_.Put(primitive);
    frame_.Put(count);
    frame_.Put(size);
    // The bytes go into the stream itself, so writing the buffer again for the next draw does not
    // change this one.
    frame_.PutBytes(recordedVertexBuffer_->Bytes(), size);
}

} // namespace platform

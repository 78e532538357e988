#pragma once

#include "platform/CommandStream.h"
#include "platform/GraphicsDevice.h"
#include "platform/Matrix4.h"

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

class GlBuffer;
class GlTexture;

// The commands a recorded frame is made of, one plain struct each. Frames
// are compared byte by byte, so no struct has padding (each says its size).
namespace recorded {

struct Viewport {
    int32_t x, y, width, height;
};
struct Clear {
    uint32_t color;
    uint32_t depth; // 1: the depth buffer too
};
struct View {
    Matrix4 matrix;
};
struct Projection {
    Matrix4 matrix;
};
struct Blend {
    BlendFactor source, target;
};
struct DepthWrite {
    uint32_t on;
};
struct DepthTest {
    uint32_t on;
};
struct Stage0Operation {
    ColorOperation operation;
};
struct Stage0Sampling {
    uint32_t linear, clamp;
};
struct Stage1Modulation {
    uint32_t color, alpha;
};
struct Stage1Transform {
    float scaleU, scaleV, offsetU, offsetV;
};
struct Texture {
    GlTexture* texture;
    int64_t stage;
};
struct VertexBuffer {
    GlBuffer* buffer;
};
struct IndexBuffer {
    GlBuffer* buffer;
};
// Followed in the stream by the vertexBytes bytes the draw reads, as they
// stood when it was recorded.
struct Draw {
    Primitive primitive;
    int32_t count;
    uint64_t vertexBytes;
};

static_assert(sizeof(Viewport) == 16 && sizeof(Clear) == 8 && sizeof(View) == 64 &&
                  sizeof(Projection) == 64 && sizeof(Blend) == 8 && sizeof(DepthWrite) == 4 &&
                  sizeof(DepthTest) == 4 && sizeof(Stage0Operation) == 4 &&
                  sizeof(Stage0Sampling) == 8 && sizeof(Stage1Modulation) == 8 &&
                  sizeof(Stage1Transform) == 16 && sizeof(Texture) == 16 &&
                  sizeof(VertexBuffer) == 8 && sizeof(IndexBuffer) == 8 && sizeof(Draw) == 16,
              "recorded commands have no padding");

// Every command; its place in this list is its tag in the stream.
using Commands = std::tuple<Viewport, Clear, View, Projection, Blend, DepthWrite, DepthTest,
                            Stage0Operation, Stage0Sampling, Stage1Modulation, Stage1Transform,
                            Texture, VertexBuffer, IndexBuffer, Draw>;

template <class C, class List>
struct TagOf;
template <class C, class... Rest>
struct TagOf<C, std::tuple<C, Rest...>> : std::integral_constant<uint8_t, 0> {};
template <class C, class First, class... Rest>
struct TagOf<C, std::tuple<First, Rest...>>
    : std::integral_constant<uint8_t, 1 + TagOf<C, std::tuple<Rest...>>::value> {};

} // namespace recorded

// Drawing into the back buffer is recorded, not run, from one Present to
// the next. At Present the frame is run, unless it is the same to the byte
// as the frame shown before it (the same starting state, the same calls, the
// same vertices; no texture or buffer it uses has changed since): the back
// buffer then already holds its picture, and only the showing is done. A
// still scene thus costs the rasteriser nothing. Anything that leaves the
// recording (another render target, a read of the back buffer, a texture or
// buffer changing or going: see GlContextState::BeforeChange) first runs
// what was recorded, and that frame is drawn as it goes, never skipped.
// The device may draw a whole frame straight into the window; the frame
// shown last then stays here until the back buffer has it (Shown).
//
// Skipping relies on the frame covering the whole back buffer: a frame that
// draws over what the last one left would not give the same picture twice.
// A frame counts as covering only when, before its first draw, it clears
// colour (and depth, where there is a depth buffer) over the whole back
// buffer; other frames are always drawn.
class FrameRecording {
public:
    bool Recording() const { return recording_; }

    // Starts the next frame for a back buffer of this size. The device then
    // puts its whole current state first, so that a frame replays the same
    // from any state.
    void Start(int width, int height, bool depthBuffer);
    // The frame is no longer all in the recording (what was recorded ran).
    void Stop()
    {
        recording_ = false;
        frameIntact_ = false;
    }
    // The frame shown last would no longer give its picture if run again
    // (something it reads in place changed): it is neither drawn again nor
    // repeated.
    void ForgetShown() { shownValid_ = false; }
    // The back buffer was made again: what it shows is no recorded frame.
    void Forget()
    {
        Stop();
        ForgetShown();
    }
    template <class C>
    void Put(const C& command)
    {
        static_assert(!std::is_same<C, recorded::Draw>::value, "draws carry their vertices");
        frame_.Put(recorded::TagOf<C, recorded::Commands>::value);
        frame_.Put(command);
        Track(command);
    }
    void Put(const recorded::Draw& draw, const unsigned char* vertices);
    // The vertex buffer the next draw reads (the last one put).
    GlBuffer* VertexBuffer() const { return vertexBuffer_; }
    // Whether the frame reads this buffer where it is, not from a copy: as
    // an index buffer. Such a buffer may not change while it is recorded.
    bool ReadsInPlace(const GlBuffer* buffer) const
    {
        return recording_ && (buffer == indexBuffer_ || severalIndexBuffers_);
    }
    // The same for the frame shown last, which may be drawn again.
    bool ShownReadsInPlace(const GlBuffer* buffer) const
    {
        return shownValid_ && (buffer == shownIndexBuffer_ || shownSeveralIndexBuffers_);
    }
    // Whether the frame shown last blends with the target's alpha.
    bool ShownReadsTargetAlpha() const { return shownReadsTargetAlpha_; }

    // Ends the frame at Present: true when it need not be drawn because it
    // repeats the frame shown before. Either way what was recorded of it is
    // then Ended(), to be run.
    bool EndFrame();
    const CommandStream& Ended() const { return shown_; }
    // The frame being recorded cleared the whole back buffer before its
    // first draw.
    bool Covers() const { return covers_; }
    // What was recorded of the frame being recorded.
    const CommandStream& Frame() const { return frame_; }
    // The last frame ended, when it was recorded whole and covers the back
    // buffer (running it alone gives its picture); else null.
    const CommandStream* Shown() const { return shownValid_ ? &shown_ : nullptr; }

    uint64_t RepeatedFrames() const { return repeatedFrames_; }

    // Calls visitor(command) for each command of a recorded stream, and
    // visitor(draw, vertices) for draws.
    template <class Visitor>
    static void Replay(const CommandStream& stream, Visitor&& visitor)
    {
        CommandStream::Reader in(stream);
        while (!in.AtEnd())
            Dispatch(in.Get<uint8_t>(), in, visitor,
                     std::make_index_sequence<std::tuple_size<recorded::Commands>::value>());
    }

private:
    template <class Visitor, size_t... Tags>
    static void Dispatch(uint8_t tag, CommandStream::Reader& in, Visitor& visitor,
                         std::index_sequence<Tags...>)
    {
        (void)((tag == Tags &&
                (Read<std::tuple_element_t<Tags, recorded::Commands>>(in, visitor), true)) ||
               ...);
    }
    template <class C, class Visitor>
    static void Read(CommandStream::Reader& in, Visitor& visitor)
    {
        if constexpr (std::is_same<C, recorded::Draw>::value) {
            const recorded::Draw draw = in.Get<recorded::Draw>();
            visitor(draw, in.Skip(static_cast<size_t>(draw.vertexBytes)));
        } else {
            visitor(in.Get<C>());
        }
    }

    template <class C>
    void Track(const C&)
    {
    }
    void Track(const recorded::Viewport& viewport) { viewport_ = viewport; }
    void Track(const recorded::Blend& blend);
    void Track(const recorded::VertexBuffer& buffer) { vertexBuffer_ = buffer.buffer; }
    void Track(const recorded::IndexBuffer& buffer);
    void Track(const recorded::Clear& clear);
    void Track(const recorded::Draw&) { drawn_ = true; }

    CommandStream frame_;
    CommandStream shown_;
    bool recording_ = false;
    // Everything drawn into the back buffer this frame is in frame_.
    bool frameIntact_ = false;
    // shown_ holds the whole of the frame shown last.
    bool shownValid_ = false;
    // The frame cleared the whole back buffer before it drew anything.
    bool covers_ = false;
    bool drawn_ = false;
    int width_ = 0;
    int height_ = 0;
    bool depthBuffer_ = false;
    recorded::Viewport viewport_ = {0, 0, 0, 0};
    GlBuffer* vertexBuffer_ = nullptr;
    // The index buffer the frame uses; several: any buffer may be one.
    GlBuffer* indexBuffer_ = nullptr;
    bool severalIndexBuffers_ = false;
    GlBuffer* shownIndexBuffer_ = nullptr;
    bool shownSeveralIndexBuffers_ = false;
    bool readsTargetAlpha_ = false;
    bool shownReadsTargetAlpha_ = false;
    uint64_t repeatedFrames_ = 0;
};

} // namespace platform

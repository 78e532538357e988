// The batching, blend, clipping and transform logic against a device that
// only records what it is asked: no GL needed.
#include "EngineFixture.h"
#include "QuadMaker.h"
#include "RecordingDevice.h"

#include <cmath>

namespace {

// The fixture opens a windowed engine whose device factory builds a RecordingDevice. The engine
// owns the device, and the fixture keeps a raw pointer to it for inspection. The two textures
// differ in size so that a texture switch, and second-texture spans, can be told apart.
class EngineBatchTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        engine->System_SetStateBool(ENGINE_WINDOWED, true);
        // The factory runs inside Gfx_Init, so the non-null check on device below shows that the
        // engine actually used it.
        engine->Gfx_SetDeviceFactory([this](platform::Window*,
                                            const platform::PresentationSettings& settings,
                                            std::string*) {
            auto recording = std::make_unique<RecordingDevice>();
            recording->settings = settings;
            device = recording.get();
            return recording;
        });
        ASSERT_TRUE(engine->Gfx_Init()) << engine->System_GetErrorMessage();
        ASSERT_NE(device, nullptr);
        texA = engine->Texture_Create(8, 8);
        texB = engine->Texture_Create(4, 4);
        ASSERT_TRUE(texA && texB);
    }

    // Opens a scene with nothing recorded yet.
    void Begin()
    {
        ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
        // Beginning a scene may itself record texture bindings, so clearing both lists here leaves
        // only what the test draws.
        device->draws.clear();
        device->textureCalls.clear();
    }

    std::vector<int> DrawCounts() const
    {
        std::vector<int> counts;
        for (const RecordedDraw& draw : device->draws)
            counts.push_back(draw.count);
        return counts;
    }

    RecordingDevice* device = nullptr;
    Engine_Texture* texA = nullptr;
    Engine_Texture* texB = nullptr;
};

// A quad batch holds 1000 quads, so the 1001st quad flushes the full batch. The single quad left
// over stays pending until EndScene draws it, and memcmp shows that its vertices reach the device
// unchanged.
TEST_F(EngineBatchTest, OneThousandAndOneEqualQuadsMakeTwoDraws)
{
    const Engine_Quad quad = MakeQuad(1, 2, 3, 4, 0xFF112233, texA);
    Begin();
    for (int i = 0; i < 1001; ++i)
        engine->Gfx_RenderQuad(&quad);
    EXPECT_EQ(DrawCounts(), std::vector<int>{1000});
    engine->Gfx_EndScene();

    ASSERT_EQ(DrawCounts(), (std::vector<int>{1000, 1}));
    EXPECT_EQ(device->draws[0].primitive, platform::Primitive::IndexedQuads);
    ASSERT_EQ(device->draws[1].vertices.size(), 4u);
    EXPECT_EQ(std::memcmp(device->draws[1].vertices.data(), quad.v, sizeof(quad.v)), 0);
    EXPECT_EQ(device->presents, 1);
    EXPECT_FALSE(engine->Gfx_IsSceneOpen());
}

TEST_F(EngineBatchTest, ATextureSecondTextureBlendOrKindChangeFlushes)
{
    using Calls = std::vector<std::pair<int, platform::GpuTexture*>>;
    auto callsSeen = [this] {
        Calls calls;
        for (const auto& call : device->textureCalls)
            calls.emplace_back(call.stage, call.texture);
        return calls;
    };
    auto* a = Engine_Impl::Gfx_DeviceTexture(texA);
    auto* b = Engine_Impl::Gfx_DeviceTexture(texB);

    Begin();
    Engine_Quad quad = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF, texA);
    // Two quads with the same texture share one batch; switching to texB flushes those two and
    // binds b on stage 0. Bindings are recorded only when they change, which is why a is seen
    // once.
    engine->Gfx_RenderQuad(&quad);
    engine->Gfx_RenderQuad(&quad);
    quad.tex = texB;
    engine->Gfx_RenderQuad(&quad);
    EXPECT_EQ(DrawCounts(), std::vector<int>{2});
    EXPECT_EQ(callsSeen(), (Calls{{0, a}, {0, b}}));

    // Same first texture and blend, another second texture: only stage 1.
    device->textureCalls.clear();
    quad.tex2 = texA;
    engine->Gfx_RenderQuad(&quad);
    EXPECT_EQ(DrawCounts(), (std::vector<int>{2, 1}));
    EXPECT_EQ(callsSeen(), (Calls{{1, a}}));

    // Changing only the blend flushes the single quad still pending, the one that had the second
    // texture.
    quad.blend = BLEND_ALPHA | BLEND_ADD_COLOR;
    engine->Gfx_RenderQuad(&quad);
    EXPECT_EQ(DrawCounts(), (std::vector<int>{2, 1, 1}));

    // A line unbinds both stages and draws the quad first.
    device->textureCalls.clear();
    // The pending quad is drawn before the line is queued; the line itself is only drawn at
    // EndScene, as draw 4 with one line.
    engine->Gfx_RenderLine(0, 0, 10, 10, 0xFFFFFFFF, 0.5f);
    EXPECT_EQ(DrawCounts(), (std::vector<int>{2, 1, 1, 1}));
    EXPECT_EQ(callsSeen(), (Calls{{0, nullptr}, {1, nullptr}}));
    engine->Gfx_EndScene();
    ASSERT_EQ(device->draws.size(), 5u);
    EXPECT_EQ(device->draws[4].primitive, platform::Primitive::LineList);
    EXPECT_EQ(device->draws[4].count, 1);
}

// Outside a scene, quads and lines are dropped, StartBatch gives null, and EndScene neither draws
// nor presents.
TEST_F(EngineBatchTest, DrawingOutsideAScene)
{
    const Engine_Quad quad = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF);
    engine->Gfx_RenderQuad(&quad);
    engine->Gfx_RenderLine(0, 0, 1, 1, 0xFFFFFFFF, 0);
    int max = 0;
    EXPECT_EQ(engine->Gfx_StartBatch(PRIM_QUADS, nullptr, nullptr, BLEND_ALPHA, &max), nullptr);
    engine->Gfx_EndScene();
    EXPECT_TRUE(device->draws.empty());
    EXPECT_EQ(device->presents, 0);

    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    // The failed second BeginScene leaves the first scene open, so the EndScene that follows still
    // closes it.
    EXPECT_FALSE(engine->Gfx_BeginScene(nullptr));
    EXPECT_STREQ(engine->System_GetErrorMessage(),
                 "Gfx_BeginScene: Scene is already being rendered");
    engine->Gfx_EndScene();
}

TEST_F(EngineBatchTest, ExplicitBatchesHoldWhatTheBufferHolds)
{
    Begin();
    struct Case {
        PrimitiveType kind;
        int max;
    };
    // The maxima equal 4000 vertices divided by the vertices per primitive, 2, 3 and 4, with 4000
    // / 3 rounded down to 1333.
    const Case cases[] = {{PRIM_LINES, 2000}, {PRIM_TRIPLES, 1333}, {PRIM_QUADS, 1000}};
    for (const Case& c : cases) {
        int max = 0;
        Engine_Vertex* vertices = engine->Gfx_StartBatch(c.kind, texA, nullptr, BLEND_ALPHA, &max);
        ASSERT_NE(vertices, nullptr);
        EXPECT_EQ(max, c.max);
        // A count beyond the buffer is held to what it can take.
        engine->Gfx_FinishBatch(max + 500);
    }
    // Each explicit batch is drawn only when the next one starts or the scene ends, so the quad
    // batch is still pending at this point.
    EXPECT_EQ(DrawCounts(), (std::vector<int>{2000, 1333}));
    // Primitive type 0 is refused with null even when the max pointer is null.
    EXPECT_EQ(engine->Gfx_StartBatch(static_cast<PrimitiveType>(0), nullptr, nullptr, BLEND_ALPHA,
                                     nullptr),
              nullptr);
    engine->Gfx_EndScene();
    EXPECT_EQ(DrawCounts(), (std::vector<int>{2000, 1333, 1000}));
}

TEST_F(EngineBatchTest, BlendModesChooseFactorsDepthWritesAndColourOperation)
{
    using platform::BlendFactor;
    using platform::ColorOperation;
    struct Case {
        int32_t blend;
        BlendFactor source, destination;
        bool depthWrite;
        ColorOperation operation;
    };
    // In order: each mode is compared with the one before.
    const Case cases[] = {
        {BLEND_ALPHA, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, false,
         ColorOperation::Modulate},
        {BLEND_ALPHA | BLEND_ADD_COLOR, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha,
         false, ColorOperation::Add},
        {0, BlendFactor::SourceAlpha, BlendFactor::One, false, ColorOperation::Modulate},
        {BLEND_ALPHA | BLEND_WRITE_Z, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha,
         true, ColorOperation::Modulate},
        {BLEND_CUSTOM | BLEND_SRC_ONE | BLEND_DST_ZERO, BlendFactor::One, BlendFactor::Zero, true,
         ColorOperation::Modulate},
        // The first bit in the fixed order wins; none gives the defaults.
        {BLEND_CUSTOM | BLEND_SRC_DESTCOLOR | BLEND_SRC_ZERO | BLEND_DST_INVDESTCOLOR,
         BlendFactor::Zero, BlendFactor::InverseTargetColor, true, ColorOperation::Modulate},
        {BLEND_CUSTOM, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, true,
         ColorOperation::Modulate},
    };
    // Each case changes the blend from the previous one, so every quad flushes, which gives one
    // draw per case as checked after EndScene. The device state is read after each RenderQuad. In
    // these cases every BLEND_CUSTOM mode writes depth even without BLEND_WRITE_Z. Blend 0 gives
    // SourceAlpha with One, an additive blend.
    Begin();
    for (const Case& c : cases) {
        const Engine_Quad quad = MakeQuad(0, 0, 1, 1, 0xFFFFFFFF, nullptr, c.blend);
        engine->Gfx_RenderQuad(&quad);
        EXPECT_EQ(device->source, c.source) << std::hex << c.blend;
        EXPECT_EQ(device->destination, c.destination) << std::hex << c.blend;
        EXPECT_EQ(device->depthWrite, c.depthWrite) << std::hex << c.blend;
        EXPECT_EQ(device->stage0Operation, c.operation) << std::hex << c.blend;
    }
    engine->Gfx_EndScene();
    EXPECT_EQ(device->draws.size(), sizeof(cases) / sizeof(cases[0]));
}

TEST_F(EngineBatchTest, ClippingIsCutAtTheTargetAndAnEmptyClipDrawsNothingUntilReset)
{
    struct Case {
        int x, y, w, h;
        RecordedViewport viewport;
    };
    // The screen is 800 x 600. For example, (-10, 0, 100, 50) loses 10 on the left and keeps width
    // 90, and (750, 580, 100, 100) keeps 50 x 20. A zero width and zero height together restore
    // the full screen. The cases near int32 limits show that the edges are computed without
    // overflow: 5 + 2147483647 is cut to 795 x 595.
    const Case cases[] = {
        {-10, 0, 100, 50, {0, 0, 90, 50}},
        {0, 0, 0, 0, {0, 0, 800, 600}},
        {750, 580, 100, 100, {750, 580, 50, 20}},
        {0, -20, 30, 10, {0, 0, 30, 0}},
        {900, 10, 50, 50, {800, 10, 0, 50}},
        {10, 10, 5, 0, {10, 10, 5, 0}},
        {-2147483647, -2147483647, 2147483647, 2147483647, {0, 0, 0, 0}},
        {5, 5, 2147483647, 2147483647, {5, 5, 795, 595}},
    };
    for (const Case& c : cases) {
        device->viewports.clear();
        engine->Gfx_SetClipping(c.x, c.y, c.w, c.h);
        ASSERT_EQ(device->viewports.size(), 1u);
        const RecordedViewport& v = device->viewports[0];
        EXPECT_EQ(v.x, c.viewport.x) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(v.y, c.viewport.y) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(v.width, c.viewport.width) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(v.height, c.viewport.height) << c.x << "," << c.y << "," << c.w << "," << c.h;
        // The projection must stay finite even for a viewport of width or height 0.
        for (const auto& row : device->projection.m) {
            for (float value : row)
                EXPECT_TRUE(std::isfinite(value));
        }
    }

    // Empty after cutting: nothing is drawn or cleared until the clip changes.
    const Engine_Quad quad = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF);
    Begin();
    // This rectangle spans x from -50 to -30, entirely left of the screen, so the clip is empty
    // and both the clear and the quad are skipped.
    engine->Gfx_SetClipping(-50, 10, 20, 20);
    device->clears.clear();
    engine->Gfx_Clear(0xFF00FF00);
    engine->Gfx_RenderQuad(&quad);
    engine->Gfx_EndScene();
    EXPECT_TRUE(device->draws.empty());
    EXPECT_TRUE(device->clears.empty());

    Begin();
    // The empty clip outlives the scene, so this quad is skipped; after the reset to the full
    // screen, only the second quad is drawn.
    engine->Gfx_RenderQuad(&quad);
    engine->Gfx_SetClipping(0, 0, 0, 0);
    engine->Gfx_RenderQuad(&quad);
    engine->Gfx_EndScene();
    EXPECT_EQ(DrawCounts(), std::vector<int>{1});
}

TEST_F(EngineBatchTest, SecondTextureTransformFollowsTheQuadsTexelSpans)
{
    Begin();
    // Here texA is 8 x 8 and texB is 4 x 4.
    Engine_Quad quad = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF, texA); // 8 x 8
    quad.tex2 = texB;                                          // 4 x 4
    for (Engine_Vertex& v : quad.v) {
        // This makes the quad cover 2 texels of texB across and 1 texel down.
        v.tx2 *= 0.5f;
        v.ty2 *= 0.25f;
    }
    quad.scale2x = 2.0f;
    quad.offset2x = 0.25f;
    quad.offset2y = 0.5f;
    engine->Gfx_RenderQuad(&quad);
    // u: 8 texels over 4 x 0.5 texels, divided by the scale 2; v: 8 over 4 x 0.25.
    EXPECT_FLOAT_EQ(device->stage1[0], 2.0f);
    EXPECT_FLOAT_EQ(device->stage1[1], 8.0f);
    EXPECT_FLOAT_EQ(device->stage1[2], -0.25f);
    EXPECT_FLOAT_EQ(device->stage1[3], -0.5f);

    // A second texture spanning nothing takes 1, a scale of 0 counts as 1:
    // never an infinity.
    for (Engine_Vertex& v : quad.v)
        v.tx2 = 0.5f;
    quad.scale2y = 0.0f;
    engine->Gfx_RenderQuad(&quad);
    // The v entry stays 8, as it was with a scale of 1, which shows that a zero scale is read as
    // 1.
    EXPECT_FLOAT_EQ(device->stage1[0], 0.5f);
    EXPECT_FLOAT_EQ(device->stage1[1], 8.0f);
    engine->Gfx_EndScene();
}

TEST_F(EngineBatchTest, FreeingABoundTextureDrawsItsQuadsAndUnbindsIt)
{
    Begin();
    const Engine_Quad quad = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF, texA);
    // Freeing texA while its quad is pending draws that quad first and then unbinds stage 0.
    engine->Gfx_RenderQuad(&quad);
    engine->Texture_Free(texA);
    EXPECT_EQ(DrawCounts(), std::vector<int>{1});
    ASSERT_FALSE(device->textureCalls.empty());
    EXPECT_EQ(device->textureCalls.back().stage, 0);
    EXPECT_EQ(device->textureCalls.back().texture, nullptr);

    // A new texture, wherever it lives, is bound when used.
    Engine_Texture* texC = engine->Texture_Create(8, 8);
    device->textureCalls.clear();
    const Engine_Quad again = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF, texC);
    engine->Gfx_RenderQuad(&again);
    ASSERT_EQ(device->textureCalls.size(), 1u);
    EXPECT_EQ(device->textureCalls[0].texture, Engine_Impl::Gfx_DeviceTexture(texC));
    engine->Gfx_EndScene();

    // Unknown and repeated frees are ignored.
    engine->Texture_Free(texA);
    engine->Texture_Free(nullptr);
}

TEST_F(EngineBatchTest, ARestoreReleasesTheBuffersBeforeTheResetAndMakesThemAgain)
{
    // Gfx_Init made the first vertex buffer.
    ASSERT_EQ(device->vertexBuffersMade, 1);
    // Switching to the vertical sync restores the device with it.
    engine->System_SetStateInt(ENGINE_FPS, ENGINE_FPS_VSYNC);
    EXPECT_EQ(device->resets, 1);
    // No buffer is alive when the device resets, so all buffers are released before it and made
    // again afterwards.
    EXPECT_EQ(device->liveBuffersAtReset, 0);
    EXPECT_TRUE(device->settings.vsync);
    // A count, not an address: a new buffer may take the freed one's place.
    EXPECT_EQ(device->vertexBuffersMade, 2);
    EXPECT_EQ(device->liveBuffers, 2);

    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    const Engine_Quad quad = MakeQuad(0, 0, 8, 8, 0xFFFFFFFF);
    engine->Gfx_RenderQuad(&quad);
    engine->Gfx_EndScene();
    EXPECT_EQ(device->draws.size(), 1u);
}

TEST_F(EngineBatchTest, TargetsAreDrawnIntoUntilFreedAndUnknownOnesAreRefused)
{
    // This target is 64 x 32; the clip below at (10, 10, 100, 100) is cut to 64 - 10 = 54 wide and
    // 32 - 10 = 22 high.
    Engine_Target* target = engine->Target_Create(64, 32, true);
    ASSERT_NE(target, nullptr);
    platform::GpuTexture* texture =
        Engine_Impl::Gfx_DeviceTexture(engine->Target_GetTexture(target));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsRenderTarget());
    EXPECT_EQ(texture->Format(), platform::PixelFormat::X8R8G8B8); // the back buffer's

    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    EXPECT_EQ(device->target, texture);
    // Clipping is cut at the target's edges, not the screen's.
    device->viewports.clear();
    engine->Gfx_SetClipping(10, 10, 100, 100);
    ASSERT_EQ(device->viewports.size(), 1u);
    EXPECT_EQ(device->viewports[0].width, 54);
    EXPECT_EQ(device->viewports[0].height, 22);
    engine->Gfx_EndScene();
    EXPECT_EQ(device->presents, 0); // only the screen is presented

    // Freeing the target in use sends drawing back to the screen.
    engine->Target_Free(target);
    EXPECT_EQ(device->target, nullptr);
    ASSERT_TRUE(engine->Gfx_BeginScene(nullptr));
    engine->Gfx_EndScene();
    EXPECT_EQ(device->presents, 1);

    int notATarget = 0;
    // An address that did not come from Target_Create is refused, and no scene is opened.
    EXPECT_FALSE(engine->Gfx_BeginScene(reinterpret_cast<Engine_Target*>(&notATarget)));
    EXPECT_STREQ(engine->System_GetErrorMessage(), "Gfx_BeginScene: Can't set render target");
    EXPECT_FALSE(engine->Gfx_IsSceneOpen());
    // The texture of a target is not the caller's to free.
    Engine_Target* other = engine->Target_Create(8, 8, false);
    // Texture_Free is ignored for a target's texture, so the texture keeps its width of 8.
    engine->Texture_Free(engine->Target_GetTexture(other));
    EXPECT_NE(engine->Target_GetTexture(other), nullptr);
    EXPECT_EQ(engine->Texture_GetWidth(engine->Target_GetTexture(other), false), 8);
}

} // namespace

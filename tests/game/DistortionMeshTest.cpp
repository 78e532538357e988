// Distortion and water meshes: node positions and texture coordinates of the
// grid, displacements, drawn positions through the element's transform, the
// water's circling nodes over fixed steps, drawing through the real device,
// and the Lua classes.

#include "tests/framework/DrawingTestSupport.h"
#include "tests/framework/SceneTestSupport.h"
#include "tests/game/GameScriptSupport.h"
#include "tests/render/MemoryTexture.h"

#include "engine/Engine.h"
#include "game/scenery/DistortionMesh.h"
#include "game/scenery/WaterMesh.h"
#include "render/Animation.h"

#include <cmath>

namespace {

using Point = ph::Vector<float>;
using scenetest::Make;

#define EXPECT_POINT(actual, ex, ey)              \
    do {                                          \
        const Point p_ = (actual);                \
        EXPECT_NEAR(p_.x, (ex), 1e-4f) << "x";    \
        EXPECT_NEAR(p_.y, (ey), 1e-4f) << "y";    \
    } while (0)

// Meshes over animations whose texture lives in memory: no device needed.
class MeshTest : public ::testing::Test {
protected:
    void SetUp() override { engine = Engine_Create(); }
    void TearDown() override
    {
        animation = nullptr;
        texture = nullptr;
        engine->Release();
    }

    // A 100 x 60 frame on a texture of the surface size given (none: no texture).
    pr::Animation* Frame(int surfaceWidth = 0, int surfaceHeight = 0)
    {
        texture = nullptr;
        if (surfaceWidth > 0)
            texture = Make<test::MemoryTexture>(100, 60, surfaceWidth, surfaceHeight);
        animation = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 100.0f, 60.0f);
        return animation.Get();
    }

    Engine* engine = nullptr;
    ph::Pointer<test::MemoryTexture> texture;
    ph::Pointer<pr::Animation> animation;
};

TEST_F(MeshTest, TheGridSpansTheFrameAndMapsTheTextureFromItsCorner)
{
    auto mesh = Make<gf::DistortionMesh>(Frame(128, 64), 3, 3);
    EXPECT_FLOAT_EQ(mesh->GetCellWidth(), 50.0f);
    EXPECT_FLOAT_EQ(mesh->GetCellHeight(), 30.0f);
    EXPECT_POINT(mesh->GetNodePosition(1, 2), 100.0f, 30.0f);
    EXPECT_POINT(mesh->GetNodePosition(2, 0), 0.0f, 60.0f);
    // Texture coordinates divide by the surface, not the frame.
    EXPECT_POINT(mesh->GetTextureCoordinate(2, 2), 100.0f / 128.0f, 60.0f / 64.0f);
    EXPECT_POINT(mesh->GetTextureCoordinate(1, 1), 50.0f / 128.0f, 30.0f / 64.0f);

    // Without a texture the frame's own size stands for the surface.
    auto plain = Make<gf::DistortionMesh>(Frame(), 3, 3);
    EXPECT_POINT(plain->GetTextureCoordinate(2, 2), 1.0f, 1.0f);
}

TEST_F(MeshTest, DisplacementsMeasureFromTheirReference)
{
    struct Case {
        const char* name;
        int row, col, reference;
        float x, y;
    };
    const Case cases[] = {
        {"grid point", 1, 1, gf::DistortionMesh::kFromGridPoint, 55.0f, 25.0f},
        {"centre", 1, 1, gf::DistortionMesh::kFromCentre, 55.0f, 25.0f},
        {"top-left", 1, 1, gf::DistortionMesh::kFromTopLeft, 5.0f, -5.0f},
        {"any other value", 1, 1, 7, 5.0f, -5.0f},
        {"centre, from a corner node", 0, 2, gf::DistortionMesh::kFromCentre, 55.0f, 25.0f},
        {"grid point of a corner", 2, 2, gf::DistortionMesh::kFromGridPoint, 105.0f, 55.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Make<gf::DistortionMesh>(Frame(), 3, 3);
        mesh->setDisplacement(c.row, c.col, 5.0f, -5.0f, c.reference);
        EXPECT_POINT(mesh->GetNodePosition(c.row, c.col), c.x, c.y);
    }
    auto mesh = Make<gf::DistortionMesh>(Frame(), 3, 3);
    mesh->setDisplacement(1, 1, 5.0f, -5.0f);
    EXPECT_POINT(mesh->GetNodePosition(1, 1), 55.0f, 25.0f);

    // Outside the grid nothing changes (and nothing is written out of bounds).
    for (const auto& outside : {std::pair<int, int>{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {1000000, 1000000}})
        mesh->setDisplacement(outside.first, outside.second, 9.0f, 9.0f, 1);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (row != 1 || col != 1)
                EXPECT_POINT(mesh->GetNodePosition(row, col), col * 50.0f, row * 30.0f);
}

TEST_F(MeshTest, DrawnPositionsFollowTheElementOnceAndOnlyOnce)
{
    auto mesh = Make<gf::DistortionMesh>(Frame(), 3, 3);
    mesh->SetHotSpot(0.0f, 0.0f);
    int stamp = 0;
    mesh->setDisplacement(1, 1, 5.0f, -5.0f);
    EXPECT_TRUE(mesh->UpdateTransform(++stamp));
    EXPECT_POINT(mesh->GetDrawnPosition(1, 1), 55.0f, 25.0f);

    // The element moves after the node was displaced: every node is drawn
    // at its local position moved by the element, the displaced one too.
    mesh->SetXY(10.0f, 20.0f);
    EXPECT_TRUE(mesh->UpdateTransform(++stamp));
    EXPECT_POINT(mesh->GetDrawnPosition(1, 1), 65.0f, 45.0f);
    EXPECT_POINT(mesh->GetDrawnPosition(2, 2), 110.0f, 80.0f);
    EXPECT_POINT(mesh->GetNodePosition(1, 1), 55.0f, 25.0f);
    // Nothing changed: no recomputation, and the positions stay.
    EXPECT_FALSE(mesh->UpdateTransform(++stamp));
    EXPECT_POINT(mesh->GetDrawnPosition(1, 1), 65.0f, 45.0f);

    // A displacement alone marks the transform for the next frame.
    mesh->setDisplacement(0, 0, 1.0f, 1.0f);
    EXPECT_TRUE(mesh->IsTransformDirty());
    EXPECT_TRUE(mesh->UpdateTransform(++stamp));
    EXPECT_POINT(mesh->GetDrawnPosition(0, 0), 11.0f, 21.0f);
}

TEST_F(MeshTest, DegenerateGridsStayFinite)
{
    // No image: an empty grid.
    auto none = Make<gf::DistortionMesh>(nullptr, 3, 3);
    EXPECT_FALSE(none->HasNodes());
    none->setDisplacement(1, 1, 1.0f, 1.0f);
    none->UpdateTransform(1);
    EXPECT_POINT(none->GetNodePosition(1, 1), 0.0f, 0.0f);

    // One row: a cell height of 0 instead of a division by zero.
    auto row = Make<gf::DistortionMesh>(Frame(), 1, 3);
    ASSERT_TRUE(row->HasNodes());
    EXPECT_FLOAT_EQ(row->GetCellHeight(), 0.0f);
    EXPECT_POINT(row->GetNodePosition(0, 2), 100.0f, 0.0f);
    EXPECT_POINT(row->GetTextureCoordinate(0, 2), 1.0f, 0.0f);

    // Every grid left empty has no rows and no columns either, so that a
    // water mesh's update walks nothing (it walked 2^31 nodes a frame).
    const struct {
        bool image;
        int rows, cols;
    } empty[] = {{true, 0, 3}, {true, 3, -2}, {true, -1, -1}, {true, 1 << 16, 1 << 16},
                 {true, 1, 2147483647}, {true, 2147483647, 1}, {true, 2147483647, 0},
                 {true, 1410065408, 12}, // 1e10 from a script
                 {false, 3, 3}, {false, 1, 2147483647}};
    for (const auto& size : empty) {
        SCOPED_TRACE(testing::Message() << size.rows << " x " << size.cols << (size.image ? "" : " without image"));
        pr::Animation* image = size.image ? Frame() : nullptr;
        auto mesh = Make<gf::DistortionMesh>(image, size.rows, size.cols);
        EXPECT_FALSE(mesh->HasNodes());
        auto water = Make<gf::WaterMesh>(image, size.rows, size.cols, 1.0f, 1.0f, 1.0f);
        ASSERT_EQ(water->GetRows(), 0) << "a water mesh would walk them every frame";
        ASSERT_EQ(water->GetCols(), 0);
        EXPECT_TRUE(water->update(0.5f));
        EXPECT_FLOAT_EQ(water->GetTime(), 0.5f);
    }

    // A still pond: the wave length 0 leaves every node in the same phase.
    auto pond = Make<gf::WaterMesh>(Frame(), 3, 3, 2.0f, 1.0f, 0.0f);
    pond->update(0.5f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_POINT(pond->GetNodePosition(r, c), c * 50.0f + 2.0f * std::cos(0.5f),
                         r * 30.0f + 2.0f * std::sin(0.5f));
}

TEST_F(MeshTest, WaterNodesCircleTheirGridPoints)
{
    // Frequency 0: node (0, 0) stays at its grid point plus (amplitude, 0).
    auto still = Make<gf::WaterMesh>(Frame(), 3, 3, 10.0f, 0.0f, 1.0f);
    for (int frame = 0; frame < 5; ++frame) {
        still->update(0.25f);
        EXPECT_POINT(still->GetNodePosition(0, 0), 10.0f, 0.0f);
    }

    // Fixed steps: each node at amplitude x (cos, sin) of
    // (i + j) / wave length + time x frequency.
    auto water = Make<gf::WaterMesh>(Frame(), 3, 3, 4.0f, 2.0f, 0.5f);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(water->update(0.1f));
    const float time = water->GetTime();
    EXPECT_NEAR(time, 0.3f, 1e-6f);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float phase = (i + j) / 0.5f + time * 2.0f;
            EXPECT_POINT(water->GetNodePosition(i, j), j * 50.0f + 4.0f * std::cos(phase),
                         i * 30.0f + 4.0f * std::sin(phase));
        }
    }
    // Neighbours along a diagonal share a phase.
    const Point a = water->GetNodePosition(0, 2);
    const Point b = water->GetNodePosition(2, 0);
    EXPECT_POINT(Point(a.x - b.x, a.y - b.y), 100.0f, -60.0f);

    // A dead mesh asks to be dropped and stops moving.
    const Point before = water->GetNodePosition(1, 1);
    water->Destroy();
    EXPECT_FALSE(water->update(0.1f));
    EXPECT_POINT(water->GetNodePosition(1, 1), before.x, before.y);
}

TEST_F(MeshTest, WaterSettersLeaveAZeroAlone)
{
    auto flat = Make<gf::WaterMesh>(Frame(), 2, 2, 0.0f, 0.0f, 0.0f);
    flat->setAmplitude(5.0f);
    flat->setFrequency(5.0f);
    flat->setWaveLength(5.0f);
    EXPECT_EQ(flat->getAmplitude(), 0.0f);
    EXPECT_EQ(flat->getFrequency(), 0.0f);
    EXPECT_EQ(flat->getWaveLength(), 0.0f);

    auto wavy = Make<gf::WaterMesh>(Frame(), 2, 2, 3.0f, 1.0f, 2.0f);
    wavy->setAmplitude(5.0f);
    EXPECT_EQ(wavy->getAmplitude(), 5.0f);
    wavy->setAmplitude(0.0f);
    wavy->setAmplitude(2.0f);
    EXPECT_EQ(wavy->getAmplitude(), 0.0f);
}

// Meshes drawn through the real device.
class MeshDrawingTest : public DrawingFixture {
protected:
    void TearDown() override
    {
        mesh = nullptr;
        animation = nullptr;
        DrawingFixture::TearDown();
    }

    // A 64 x 64 picture of four 32 x 32 quadrants (red, green / blue, white)
    // on a 3 x 3 mesh at (100, 100): one quadrant per cell.
    void ShowQuadrants()
    {
        std::vector<uint32_t> texels(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                texels[y * 64 + x] = y < 32 ? (x < 32 ? 0xFFFF0000 : 0xFF00FF00) : (x < 32 ? 0xFF0000FF : 0xFFFFFFFF);
        ph::Pointer<pr::Texture> texture = MakeTexture(64, 64, texels);
        animation = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 64.0f, 64.0f);
        mesh = Make<gf::DistortionMesh>(animation.Get(), 3, 3);
        mesh->SetHotSpot(0.0f, 0.0f);
        mesh->SetXY(100.0f, 100.0f);
    }

    void Draw() { Frame([&] { mesh->Render(++stamp); }); }

    ph::Pointer<pr::Animation> animation;
    ph::Pointer<gf::DistortionMesh> mesh;
    int stamp = 0;
};

TEST_F(MeshDrawingTest, EachCellShowsItsPartOfTheTexture)
{
    ShowQuadrants();
    Draw();
    EXPECT_EQ(At(116, 116), 0xFF0000u);
    EXPECT_EQ(At(148, 116), 0x00FF00u);
    EXPECT_EQ(At(116, 148), 0x0000FFu);
    EXPECT_EQ(At(148, 148), 0xFFFFFFu);
    EXPECT_EQ(At(99, 99), 0u);
    EXPECT_EQ(At(164, 164), 0u);

    // The bottom-right corner pulled out stretches the last cell over it.
    mesh->setDisplacement(2, 2, 32.0f, 32.0f);
    Draw();
    EXPECT_EQ(At(185, 185), 0xFFFFFFu);
    EXPECT_EQ(At(116, 116), 0xFF0000u);
}

TEST_F(MeshDrawingTest, OpacityScalesTheAlphaAndHidesBelowOnePercent)
{
    ShowQuadrants();
    mesh->SetOpacity(0.005f);
    Draw();
    EXPECT_EQ(At(148, 148), 0u);

    mesh->SetOpacity(0.5f);
    Draw();
    EXPECT_TRUE(Near(At(148, 148), 0x7F7F7Fu)) << std::hex << At(148, 148);

    // A mesh of one row has no cells.
    mesh = Make<gf::DistortionMesh>(animation.Get(), 1, 3);
    Draw();
    EXPECT_EQ(At(116, 100), 0u);
}

// The Lua classes.
class MeshScriptTest : public gametest::EngineGameScript {
protected:
    void SetUp() override
    {
        EngineGameScript::SetUp();
        // No such texture: a frame of its own size.
        test::LogCapture log;
        ASSERT_TRUE(Run("T.frame = Animation('none') T.frame:SetTextureRect(0, 0, 100, 60)"));
    }
};

TEST_F(MeshScriptTest, ScriptsBuildAndMoveMeshes)
{
    ASSERT_TRUE(Run("T.mesh = DistortionMesh(T.frame, 3, 3)\n"
                    "T.mesh:setDisplacement(1, 1, 5, -5)\n"
                    "T.mesh:setDisplacement(2, 2, 7, 8, 1)\n"
                    "root:Add(T.mesh)"));
    auto* mesh = dynamic_cast<gf::DistortionMesh*>(luabind::object_cast<wf::SpriteElement*>(
        luabind::globals(test::State())["T"]["mesh"]));
    ASSERT_NE(mesh, nullptr);
    EXPECT_POINT(mesh->GetNodePosition(1, 1), 55.0f, 25.0f);
    EXPECT_POINT(mesh->GetNodePosition(2, 2), 7.0f, 8.0f);

    ASSERT_TRUE(Run("T.water = WaterMesh(T.frame, 2, 2, 3, 1, 2)\n"
                    "T.water:setAmplitude(5)\n"
                    "T.water:SetBlendColor(0x80FFFFFF)\n"
                    "root:Add(T.water)"));
    EXPECT_EQ(Text("T.water:getAmplitude()"), "5");
    EXPECT_EQ(Text("T.water:getFrequency()"), "1");
    EXPECT_EQ(Text("T.water:getWaveLength()"), "2");
    Frames(2, 0.5f);
    EXPECT_EQ(Text("string.format('%.3f', T.water:getAmplitude())"), "5.000");

    // A grid too large is refused; the scene goes on.
    {
        test::LogCapture log;
        ASSERT_TRUE(Run("T.huge = WaterMesh(T.frame, 1e10, 12, 1, 1, 1)\n"
                        "root:Add(T.huge)"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("too large"), std::string::npos) << log.lines()[0];
    }
    auto* huge = dynamic_cast<gf::WaterMesh*>(luabind::object_cast<wf::SpriteElement*>(
        luabind::globals(test::State())["T"]["huge"]));
    ASSERT_NE(huge, nullptr);
    ASSERT_FALSE(huge->HasNodes());
    ASSERT_EQ(huge->GetRows(), 0) << "its update would walk them";
    ASSERT_EQ(huge->GetCols(), 0);
    Frames(2, 0.5f);

    // Wrong arguments are script errors, not crashes.
    for (const char* bad : {"DistortionMesh('frame', 3, 3)", "WaterMesh(T.frame, 2)",
                            "T.mesh:setDisplacement(1, 1)", "T.water:setAmplitude('loud')"}) {
        test::LogCapture log;
        EXPECT_FALSE(Run(bad)) << bad;
    }
}

} // namespace

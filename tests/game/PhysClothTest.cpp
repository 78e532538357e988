// Hanging cloth: the node grid over the texture, the pinned top row (welded
// or sliding), the wind's direction, the mesh and bounds following the nodes,
// dragging a node with the mouse in a running game, and the faults: empty
// grids, values that are not finite, a cloth destroyed while dragged.

#include "tests/foundation/FileTestSupport.h"
#include "tests/framework/SceneTestSupport.h"
#include "tests/game/GameScriptSupport.h"
#include "tests/game/RunningGameSupport.h"

#include "engine/Engine.h"
#include "game/scenery/DistortionMesh.h"
#include "game/scenery/PerlinNoise.h"
#include "game/scenery/PhysCloth.h"
#include "render/Animation.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Point = ph::Vector<float>;
using scenetest::Make;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class PhysClothTest : public ::testing::Test {
protected:
    void SetUp() override { engine = Engine_Create(); }
    void TearDown() override
    {
        frame = nullptr;
        engine->Release();
    }

    // A cloth picture of width x height pixels (no texture needed).
    pr::Animation* Picture(float width, float height)
    {
        frame = Make<pr::Animation>(nullptr, 1, 1.0f, 0.0f, 0.0f, width, height);
        return frame.Get();
    }

    ph::Pointer<gf::PhysCloth> Cloth(int columns, int rows, bool weld, float width = 200.0f,
                                     float height = 100.0f)
    {
        return Make<gf::PhysCloth>(Picture(width, height), columns, rows, 1.0f, 0.5f, 8.0f, 0.5f, 1.0f, weld);
    }

    static void Run(gf::PhysCloth& cloth, int frames, float dt = kStep)
    {
        for (int i = 0; i < frames; ++i) {
            ph::AutoreleasePool pool;
            cloth.update(dt);
        }
    }

    static std::vector<Point> Nodes(const gf::PhysCloth& cloth)
    {
        std::vector<Point> nodes;
        for (int i = 0; i < cloth.GetNodeCount(); ++i)
            nodes.push_back(cloth.GetNodePosition(i));
        return nodes;
    }

    Engine* engine = nullptr;
    ph::Pointer<pr::Animation> frame;
};

TEST_F(PhysClothTest, NodesStartOnTheGridOverThePicture)
{
    auto cloth = Make<gf::PhysCloth>(Picture(100.0f, 50.0f), 2, 2, 1.0f, 0.0f, 5.0f, 0.5f, 1.0f, true);
    ASSERT_EQ(cloth->GetNodeCount(), 4);
    const Point expected[] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(cloth->GetNodePosition(i).x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(cloth->GetNodePosition(i).y, expected[i].y, 1e-3f) << i;
        EXPECT_EQ(cloth->IsPinned(i), i < 2) << i;
    }
    gf::DistortionMesh* mesh = cloth->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetRows(), 2);
    EXPECT_EQ(mesh->GetCols(), 2);
    EXPECT_TRUE(mesh->GetIgnoresMouse());
    EXPECT_EQ(mesh->GetHotSpot().x, 0.0f);
    EXPECT_EQ(mesh->Parent(), cloth.Get());
}

TEST_F(PhysClothTest, ItHangsFromItsTopRowAndTheMeshFollows)
{
    for (bool weld : {true, false}) {
        SCOPED_TRACE(weld ? "welded" : "sliding");
        auto cloth = Cloth(5, 4, weld);
        cloth->SetXY(300.0f, 200.0f);
        cloth->UpdateTransform(1);
        // A side wind tries to carry the whole cloth along x.
        cloth->applyWind(1.0f, 0.0f, 1.0f, 10.0f, 2.0f);
        Run(*cloth, 120);
        for (int c = 0; c < 5; ++c) {
            const Point top = cloth->GetNodePosition(c);
            EXPECT_NEAR(top.y, 0.0f, 0.5f) << "column " << c;
            if (weld) {
                EXPECT_NEAR(top.x, c * 50.0f, 0.5f) << "column " << c;
            }
        }
        if (!weld) {
            EXPECT_GT(cloth->GetNodePosition(0).x, 1.0f) << "the top row slides along";
        }
        // The rows below hang under the top row, above the floor.
        for (int i = 5; i < cloth->GetNodeCount(); ++i) {
            EXPECT_GT(cloth->GetNodePosition(i).y, 5.0f) << i;
            EXPECT_LE(cloth->GetNodePosition(i).y, 100.0f) << i;
        }
        // The mesh nodes are the bodies; the bounds cover them on screen.
        const Point node = cloth->GetNodePosition(17);
        EXPECT_EQ(cloth->GetMesh()->GetNodePosition(3, 2).x, node.x);
        EXPECT_EQ(cloth->GetMesh()->GetNodePosition(3, 2).y, node.y);
        const ph::Rect_t<float> bounds = cloth->GetBounds();
        float left = 1e9f, right = -1e9f;
        for (const Point& p : Nodes(*cloth)) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        EXPECT_FLOAT_EQ(bounds.x, 300.0f + left);
        EXPECT_FLOAT_EQ(bounds.x + bounds.width, 300.0f + right);
        EXPECT_FLOAT_EQ(bounds.y, 200.0f);
        EXPECT_TRUE(cloth->HitTest(300.0f + node.x, 200.0f + node.y));
        EXPECT_FALSE(cloth->HitTest(299.0f + left, 210.0f));
    }
}

TEST_F(PhysClothTest, TheWindBlowsAlongItsUnitDirection)
{
    auto cloth = Cloth(4, 4, true);
    struct Case {
        float x, y;
        float ux, uy;
    };
    for (const Case& c : {Case{3, 4, 0.6f, 0.8f}, Case{0, 0, 0, 0}, Case{-2, 0, -1, 0}}) {
        cloth->applyWind(c.x, c.y, 1.0f, 10.0f, 1.0f);
        EXPECT_TRUE(cloth->IsWindActive());
        EXPECT_NEAR(cloth->GetWindDirection().x, c.ux, 1e-6f);
        EXPECT_NEAR(cloth->GetWindDirection().y, c.uy, 1e-6f);
    }
    cloth->cancelWind();
    EXPECT_FALSE(cloth->IsWindActive());

    // A zero direction blows nothing: the cloth moves as without wind.
    auto calm = Cloth(4, 4, true);
    auto zero = Cloth(4, 4, true);
    zero->applyWind(0.0f, 0.0f, 1.0f, 1000.0f, 1.0f);
    Run(*calm, 60);
    Run(*zero, 60);
    const std::vector<Point> a = Nodes(*calm), b = Nodes(*zero);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
    // Values that are not finite leave the wind as it was.
    testfiles::LogCapture log;
    zero->applyWind(kNaN, 1.0f, 1.0f, 1.0f, 1.0f);
    zero->applyWind(1.0f, 0.0f, 1.0f, std::numeric_limits<float>::infinity(), 1.0f);
    EXPECT_EQ(zero->GetWindDirection().x, 0.0f);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(PhysClothTest, TheSameStepsGiveTheSameCloth)
{
    auto run = [&] {
        auto cloth = Cloth(6, 5, false);
        cloth->applyWind(1.0f, 0.2f, 2.0f, 300.0f, 1.5f);
        Run(*cloth, 90);
        // A long frame is cut into steps the world can take.
        Run(*cloth, 1, 1.5f);
        return Nodes(*cloth);
    };
    const std::vector<Point> first = run(), second = run();
    ASSERT_EQ(first.size(), 30u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_TRUE(std::isfinite(first[i].x) && std::isfinite(first[i].y)) << i;
    }
}

TEST_F(PhysClothTest, BadSizesAndValuesNeverReachThePhysics)
{
    testfiles::LogCapture log;
    struct Case {
        const char* name;
        bool texture;
        int columns, rows;
    };
    for (const Case& c : {Case{"one column", true, 1, 4}, Case{"no rows", true, 4, 0},
                          Case{"negative", true, -3, 5}, Case{"huge", true, 100000, 100000},
                          Case{"too many for a cloth", true, 100, 100}, Case{"no texture", false, 4, 4}}) {
        SCOPED_TRACE(c.name);
        auto cloth = Make<gf::PhysCloth>(c.texture ? Picture(100.0f, 100.0f) : nullptr, c.columns, c.rows, 1.0f,
                                         0.5f, 5.0f, 0.5f, 1.0f, true);
        // Empty through and through: no size, and a mesh that draws nothing.
        EXPECT_EQ(cloth->GetNodeCount(), 0);
        EXPECT_EQ(cloth->GetColumns(), 0);
        EXPECT_EQ(cloth->GetRows(), 0);
        EXPECT_FALSE(cloth->GetMesh()->HasNodes());
        Run(*cloth, 3);
        cloth->applyWind(1.0f, 0.0f, 1.0f, 5.0f, 1.0f);
        Run(*cloth, 3);
        EXPECT_FALSE(cloth->HitTest(0.0f, 0.0f) && cloth->GetBounds().width > 0.0f);
        EXPECT_FALSE(cloth->MouseDown(nullptr));
    }

    // Numbers that are not finite (and negative dampings) are replaced.
    auto cloth = Make<gf::PhysCloth>(Picture(100.0f, 100.0f), 3, 3, kNaN, -1.0f, kNaN,
                                     std::numeric_limits<float>::infinity(), kNaN, false);
    ASSERT_EQ(cloth->GetNodeCount(), 9);
    Run(*cloth, 60);
    for (const Point& p : Nodes(*cloth))
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_GE(log.lines().size(), 5u);
}

TEST(PerlinNoiseTest, NoiseIsRepeatableBoundedAndFinite)
{
    EXPECT_EQ(gf::PerlinNoise1D(3.7, 2.0, 0.5, 0), 0.0);
    EXPECT_EQ(gf::PerlinNoise1D(3.7, 2.0, 0.5, -2), 0.0);
    for (int32_t k : {0, 1, -1, 12345, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        const double n = gf::IntegerNoise1D(k);
        EXPECT_GT(n, -1.0) << k;
        EXPECT_LE(n, 1.0) << k;
        EXPECT_EQ(gf::SmoothedNoise1D(k), gf::SmoothedNoise1D(k)) << k;
    }
    // The blur weighs the neighbours a quarter each.
    EXPECT_DOUBLE_EQ(gf::SmoothedNoise1D(5),
                     gf::IntegerNoise1D(4) * 0.25 + gf::IntegerNoise1D(5) * 0.5 + gf::IntegerNoise1D(6) * 0.25);
    // One octave between lattice points interpolates linearly.
    const double at = gf::PerlinNoise1D(2.25, 2.0, 0.5, 1); // v = 4.5
    EXPECT_DOUBLE_EQ(at, 0.5 * (gf::SmoothedNoise1D(4) * 0.5 + gf::SmoothedNoise1D(5) * 0.5));
    EXPECT_TRUE(std::isfinite(gf::PerlinNoise1D(1e30, 1e20, 0.5, 3)));
    EXPECT_TRUE(std::isfinite(gf::PerlinNoise1D(-7.5, 3.0, 0.5, 3)));
}

// Dragging needs the application: its mouse position and its tracking.
class ClothDragTest : public gametest::RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        AddScript("main.lua", "function StartApplication(app) end");
    }

    // A 5 x 4 cloth over 200 x 150 pixels at (300, 200), welded on top.
    void HangCloth()
    {
        picture = Make<pr::Animation>(nullptr, 1, 1.0f, 0.0f, 0.0f, 200.0f, 150.0f);
        cloth = Make<gf::PhysCloth>(picture.Get(), 5, 4, 1.0f, 0.5f, 8.0f, 0.5f, 1.0f, true);
        cloth->SetXY(300.0f, 200.0f);
        application->Add(cloth.Get());
    }

    void Release()
    {
        ph::AutoreleasePool pool;
        cloth->Destroy();
        cloth = nullptr;
        picture = nullptr;
    }

    // The button as the window system reports it, held until released.
    void Press(int x, int y)
    {
        PushMouse(platform::MessageType::MouseMove, x, y);
        PushMouse(platform::MessageType::ButtonDown, x, y, platform::kButtonLeft);
        events.held.insert(ENGINE_KEY_LBUTTON);
    }
    void Lift(int x, int y)
    {
        PushMouse(platform::MessageType::ButtonUp, x, y, platform::kButtonLeft);
        events.held.erase(ENGINE_KEY_LBUTTON);
    }

    ph::Pointer<pr::Animation> picture;
    ph::Pointer<gf::PhysCloth> cloth;
};

TEST_F(ClothDragTest, ADraggedNodeFollowsTheMouseAndATopNodeHangsFreeAfterwards)
{
    RunIsolated([&] {
        Start();
        HangCloth();
        std::vector<int> grabbed;
        Point dragged, target, after;
        bool trackingAfterRelease = true;
        RunFrames(150, [&](int frame) {
            clock.Advance(16);
            switch (frame) {
            case 10: // on the bottom-left node, at rest near (300, 345)
                Press(301, 340);
                break;
            case 12:
                grabbed.push_back(cloth->GetGrabbedNode());
                // Far away: the target is held within 100 pixels of the node.
                PushMouse(platform::MessageType::MouseMove, 900, 345);
                break;
            case 14: {
                target = cloth->GetDragTarget();
                dragged = cloth->GetNodePosition(15);
                break;
            }
            case 15: // near, to the right
                PushMouse(platform::MessageType::MouseMove, 340, 345);
                break;
            case 80:
                dragged = cloth->GetNodePosition(15);
                Lift(340, 345);
                break;
            case 82:
                grabbed.push_back(cloth->GetGrabbedNode());
                trackingAfterRelease = application->IsTrackingMouse();
                // The top-right node, pinned so far.
                Press(500, 200);
                break;
            case 84:
                grabbed.push_back(cloth->GetGrabbedNode());
                PushMouse(platform::MessageType::MouseMove, 500, 260);
                break;
            case 100:
                Lift(500, 260);
                break;
            default:
                break;
            }
        });
        after = cloth->GetNodePosition(4);
        EXPECT_EQ(grabbed, (std::vector<int>{15, -1, 4}));
        EXPECT_FALSE(trackingAfterRelease);
        const float reach = std::hypot(target.x - dragged.x, target.y - dragged.y);
        EXPECT_LE(reach, 100.5f) << "a node of the first ten rows is led gently";
        EXPECT_GT(reach, 50.0f);
        // Led towards the mouse at (40, 145) in the cloth's own pixels, held
        // back by its neighbours.
        EXPECT_GT(dragged.x, 20.0f);
        EXPECT_NEAR(dragged.y, 145.0f, 10.0f);
        // Released from its pin, the top-right node hangs free below its place.
        EXPECT_FALSE(cloth->IsPinned(4));
        EXPECT_TRUE(cloth->IsPinned(3));
        EXPECT_GT(after.y, 10.0f);
        Release();
    });
}

TEST_F(ClothDragTest, AClothDestroyedWhileDraggedEndsTheDragFirst)
{
    RunIsolated([&] {
        Start();
        HangCloth();
        bool trackingBefore = false, trackingAfter = true;
        int grabbed = -1;
        RunFrames(12, [&](int frame) {
            clock.Advance(16);
            if (frame == 5) {
                PushMouse(platform::MessageType::MouseMove, 50, 50); // not over the cloth
            } else if (frame == 8) {
                // Grabbed without being hovered (the hovered element holds a
                // reference of its own), so the release really destroys it.
                EXPECT_TRUE(cloth->MouseDown(nullptr));
                grabbed = cloth->GetGrabbedNode();
                // While the mouse is tracked, a press grabs nothing more: its
                // drag could never end.
                EXPECT_FALSE(cloth->MouseDown(nullptr));
                trackingBefore = application->IsTrackingMouse();
                Release();
                trackingAfter = application->IsTrackingMouse();
            }
        });
        EXPECT_GE(grabbed, 0);
        EXPECT_TRUE(trackingBefore);
        EXPECT_FALSE(trackingAfter);
    });
}

class PhysClothScriptTest : public gametest::EngineGameScript {
protected:
    testfiles::LogCapture log;
};

TEST_F(PhysClothScriptTest, ScriptsHangClothAndBlowOnIt)
{
    ASSERT_TRUE(Run("T.picture = Animation('none') T.picture:SetTextureRect(0, 0, 120, 80)\n"
                    "T.cloth = PhysCloth(T.picture, 4, 3, 1, 0.5, 6, 0.4, 1.1, false)\n"
                    "T.cloth:SetXY(100, 50)\n"
                    "T.cloth:applyWind(1, 0, 1, 50, 2)\n"
                    "root:Add(T.cloth)"));
    Frames(20, kStep);
    auto* cloth = dynamic_cast<gf::PhysCloth*>(luabind::object_cast<wf::Element*>(
        luabind::globals(test::State())["T"]["cloth"]));
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->GetNodeCount(), 12);
    EXPECT_TRUE(cloth->IsWindActive());
    ASSERT_TRUE(Run("T.cloth:cancelWind()"));
    EXPECT_FALSE(cloth->IsWindActive());
    ASSERT_TRUE(Run("T.cloth:applyWind(0/0, 1, 1, 1, 1)"));
    EXPECT_FALSE(cloth->IsWindActive());
    for (const char* bad : {"PhysCloth(T.picture, 4, 3)", "T.cloth:applyWind(1, 2)", "PhysCloth('x', 4, 3, 1, 0.5, 6, 0.4, 1.1, false)"}) {
        EXPECT_FALSE(Run(bad)) << bad;
    }
}

} // namespace

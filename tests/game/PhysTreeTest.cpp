// Trees of leaves on pivots: a leaf swings down from its pivot and settles,
// the wind pushes towards positive x and y, all alike for the same seed and
// steps; script values that are not finite never reach the physics world.

#include "tests/foundation/FileTestSupport.h"
#include "tests/framework/SceneTestSupport.h"
#include "tests/game/GameScriptSupport.h"

#include "engine/Engine.h"
#include "framework/SpriteElement.h"
#include "game/scenery/PhysTree.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using Point = ph::Vector<float>;
using scenetest::Make;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysTreeTest : public ::testing::Test {
protected:
    // Leaves without an image file are 1 x 1 pixel; the physics is the same.
    void SetUp() override { engine = Engine_Create(); }
    void TearDown() override { engine->Release(); }

    static void Run(gf::PhysTree& tree, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            ph::AutoreleasePool pool;
            tree.update(kStep);
        }
    }

    Engine* engine = nullptr;
    testfiles::LogCapture log; // the missing leaf images
};

TEST_F(PhysTreeTest, ALeafSwingsDownFromItsPivotAndSettles)
{
    auto tree = Make<gf::PhysTree>(Point(0.0f, 10.0f), Point(0.0f, 0.0f));
    // The pivot 40 pixels left of the leaf's centre: it starts level.
    tree->addLeaf("leaf", Point(100.0f, 100.0f), Point(0.5f - 40.0f, 0.5f));
    ASSERT_EQ(tree->GetLeafCount(), 1u);
    wf::SpriteElement* leaf = tree->GetLeaf(0);
    EXPECT_EQ(leaf->GetX(), 100.0f);
    EXPECT_EQ(leaf->GetY(), 100.0f);
    EXPECT_EQ(leaf->GetZ(), 2);

    Run(*tree, 15);
    EXPECT_LT(leaf->GetX(), 100.0f);
    EXPECT_GT(leaf->GetY(), 100.0f);
    EXPECT_GT(leaf->GetAngle(), 0.0f);
    // On its circle about the pivot at (60, 100).
    EXPECT_NEAR(std::hypot(leaf->GetX() - 60.0f, leaf->GetY() - 100.0f), 40.0f, 0.5f);

    // Half a minute later it hangs below the pivot, turned a quarter.
    Run(*tree, 1800);
    EXPECT_NEAR(leaf->GetX(), 60.0f, 1.0f);
    EXPECT_NEAR(leaf->GetY(), 140.0f, 1.0f);
    EXPECT_NEAR(leaf->GetAngle(), std::acos(0.0f), 0.05f);
    const Point velocity = tree->GetLeafVelocity(0);
    EXPECT_LT(std::hypot(velocity.x, velocity.y), 0.01f);
}

TEST_F(PhysTreeTest, TheWindBlowsTowardsPositiveAxesAndRepeatsForTheSameSeed)
{
    // A leaf hanging straight down from a pivot 40 pixels above its centre.
    auto grow = [](Point wind) {
        auto tree = Make<gf::PhysTree>(Point(0.0f, 10.0f), wind);
        tree->addLeaf("leaf", Point(100.0f, 100.0f), Point(0.5f, 0.5f - 40.0f));
        return tree;
    };
    struct Outcome {
        float x, y, angle;
    };
    auto blow = [&](Point wind, unsigned seed) {
        std::srand(seed);
        auto tree = grow(wind);
        float highest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Run(*tree, 1);
            highest = std::max(highest, tree->GetLeaf(0)->GetX());
        }
        return Outcome{highest, tree->GetLeaf(0)->GetY(), tree->GetLeaf(0)->GetAngle()};
    };

    const Outcome calm = blow(Point(0.0f, 0.0f), 7);
    EXPECT_NEAR(calm.x, 100.0f, 0.01f);

    const Outcome breeze = blow(Point(30.0f, 0.0f), 7);
    EXPECT_GT(breeze.x, 101.0f) << "pushed towards positive x";
    const Outcome again = blow(Point(30.0f, 0.0f), 7);
    EXPECT_EQ(breeze.x, again.x);
    EXPECT_EQ(breeze.y, again.y);
    EXPECT_EQ(breeze.angle, again.angle);

    // A negative range blows the same way: the jitter is never negative.
    EXPECT_GT(blow(Point(-30.0f, 0.0f), 7).x, 101.0f);

    // Ranges below 1 in magnitude give no jitter at all (and never a
    // remainder of a division by zero).
    for (Point faint : {Point(0.9f, 0.0f), Point(-0.5f, 0.99f), Point(0.0f, -0.3f)}) {
        const Outcome still = blow(faint, 7);
        EXPECT_EQ(still.x, calm.x);
        EXPECT_EQ(still.y, calm.y);
        EXPECT_EQ(still.angle, calm.angle);
    }
}

TEST_F(PhysTreeTest, ValuesThatAreNotFiniteStayOutOfTheWorld)
{
    auto tree = Make<gf::PhysTree>(Point(kNaN, 10.0f), Point(kInfinity, kNaN));
    tree->addLeaf("leaf", Point(kNaN, 0.0f), Point(0.0f, 0.0f));
    tree->addLeaf("leaf", Point(0.0f, 0.0f), Point(0.0f, -kInfinity));
    EXPECT_EQ(tree->GetLeafCount(), 0u);
    tree->addLeaf("leaf", Point(100.0f, 100.0f), Point(0.5f, 0.5f - 40.0f));
    Run(*tree, 30);
    // Gravity along y alone (x taken as 0), no wind: it hangs still.
    EXPECT_NEAR(tree->GetLeaf(0)->GetX(), 100.0f, 0.01f);
    EXPECT_TRUE(std::isfinite(tree->GetLeaf(0)->GetY()));
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(PhysTreeTest, TheBackgroundLiesAtTheOriginBehindTheLeaves)
{
    ph::AutoreleasePool pool;
    gf::PhysTree* tree = gf::createPhysTree("bark", Point(0.0f, 10.0f), Point(0.0f, 0.0f));
    ASSERT_EQ(tree->GetChildCount(), 1u);
    auto* background = dynamic_cast<wf::SpriteElement*>(tree->GetChildAt(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetHotSpot().x, 0.0f);
    EXPECT_EQ(background->GetHotSpot().y, 0.0f);
    EXPECT_EQ(background->GetPosition().x, 0.0f);
    EXPECT_EQ(background->GetZ(), 1);
    EXPECT_EQ(tree->GetLeafCount(), 0u);
}

TEST_F(PhysTreeTest, ADeadTreeStopsMoving)
{
    auto tree = Make<gf::PhysTree>(Point(0.0f, 10.0f), Point(0.0f, 0.0f));
    tree->addLeaf("leaf", Point(100.0f, 100.0f), Point(0.5f - 40.0f, 0.5f));
    tree->Destroy();
    Run(*tree, 10);
    EXPECT_EQ(tree->GetLeaf(0)->GetX(), 100.0f);
}

class PhysTreeScriptTest : public gametest::EngineGameScript {
protected:
    testfiles::LogCapture log;
};

TEST_F(PhysTreeScriptTest, ScriptsGrowTreesAndSeeThemMove)
{
    ASSERT_TRUE(Run("T.tree = createPhysTree('bark', Point(0, 10), Point(0, 0))\n"
                    "T.tree:addLeaf('leaf', Point(100, 100), Point(-39.5, 0.5))\n"
                    "root:Add(T.tree)\n"
                    "T.other = PhysTree(Point(0, 10), Point(2, 0))\n"
                    "T.other:addBackground('bark')\n"
                    "T.plain = createPhysTree(Point(0, 10), Point(0, 0))\n"
                    "T.tree:addLeaf('leaf', Point(0/0, 0), Point(0, 0))"));
    Frames(30, kStep);
    auto* tree = dynamic_cast<gf::PhysTree*>(luabind::object_cast<wf::Element*>(
        luabind::globals(test::State())["T"]["tree"]));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetLeafCount(), 1u);
    EXPECT_GT(tree->GetLeaf(0)->GetY(), 100.0f);

    for (const char* bad : {"PhysTree(1, 2)", "T.tree:addLeaf('leaf', Point(0, 0))",
                            "createPhysTree('bark')"}) {
        EXPECT_FALSE(Run(bad)) << bad;
    }
}

} // namespace

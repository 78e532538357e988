/*
 * Tests wf::Element's transforms, opacity and links in plain C++, holding elements through
 * ph::Pointer under the fixture's autorelease pool. World matrices change only when Render runs
 * with a frame number, so tests render before reading GetWorldMatrix, and a repeated frame number
 * rebuilds nothing. Expected points are either worked by hand or produced by MapToParent, which
 * applies hot spot, scale, rotation and position without the matrix code. CountingElement counts
 * the change hooks, to show which setters notify and which do not.
 */
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scenetest;

namespace {

// Angles are compared within the macro's 1e-3 tolerance, so this float pi is close enough for
// quarter turns.
const float kPi = 3.14159265358979f;

// Counts the change notifications it receives.
class CountingElement : public wf::Element {
public:
    // One counter per change hook, each raised by the matching override.
    int position = 0, scale = 0, hotSpot = 0, angle = 0, opacity = 0;
    // Holds the old value handed to the last opacity notice, or -1 before the first.
    float oldOpacity = -1;

protected:
    // Counts, then lets Element react as it would without the override.
    void OnPositionChanged(const ph::Vector<float>& old) override
    {
        ++position;
        Element::OnPositionChanged(old);
    }
    void OnScaleChanged(const ph::Vector<float>& old) override
    {
        ++scale;
        Element::OnScaleChanged(old);
    }
    void OnHotSpotChanged(const ph::Vector<float>& old) override
    {
        ++hotSpot;
        Element::OnHotSpotChanged(old);
    }
    void OnAngleChanged(float old) override
    {
        ++angle;
        Element::OnAngleChanged(old);
    }
    void OnOpacityChanged(float old) override
    {
        ++opacity;
        oldOpacity = old;
    }
};

// Where an element puts a point of its own space in its parent's space,
// written out independently of the matrix code.
ph::Vector<float> MapToParent(const wf::Element& e, ph::Vector<float> p)
{
    // Steps: subtract the hot spot, scale each axis, rotate by the angle, then add the position.
    // Example: hot spot (10, 0), scale 2, a quarter turn and position (100, 50) take (15, 0) to
    // (10, 0), then (0, 10), then (100, 60).
    const float x = (p.x - e.GetHotSpot().x) * e.GetScaleX();
    const float y = (p.y - e.GetHotSpot().y) * e.GetScaleY();
    const float c = std::cos(e.GetAngle());
    const float s = std::sin(e.GetAngle());
    return ph::Vector<float>(x * c - y * s + e.GetX(), x * s + y * c + e.GetY());
}

ph::Vector<float> ToWorld(const wf::Element& e, ph::Vector<float> p)
{
    // Reads whatever world matrix the last render left.
    return ph::Matrix::Transform(p, e.GetWorldMatrix());
}

// Compares both coordinates within 1e-3. The do/while(0) makes the macro a single statement.
#define EXPECT_POINT_NEAR(actual, ex, ey)                                                          \
    do {                                                                                           \
        const ph::Vector<float> a_ = (actual);                                                     \
        EXPECT_NEAR(a_.x, (ex), 1e-3f);                                                            \
        EXPECT_NEAR(a_.y, (ey), 1e-3f);                                                            \
    } while (0)

class ElementTest : public ::testing::Test {
protected:
    // With a parent, the new element is added to it as its last child.
    ph::Pointer<wf::Element> NewElement(wf::Element* parent = nullptr)
    {
        ph::Pointer<wf::Element> e = Make<wf::Element>();
        if (parent)
            parent->Add(e.Get());
        return e;
    }

    // Collects the references autoreleased during a test and releases them when the fixture goes.
    ph::AutoreleasePool pool;
};

TEST_F(ElementTest, SettersNotifyOnlyOnChangeAndClampOpacity)
{
    ph::Pointer<CountingElement> e = Make<CountingElement>();
    // Each setter gets the value the field already has, and none of them may notify.
    e->SetXY(0, 0);
    e->SetScale(1.0f);
    e->SetHotSpot(0, 0);
    e->SetAngle(0);
    e->SetOpacity(1);
    EXPECT_EQ(e->position + e->scale + e->hotSpot + e->angle + e->opacity, 0);

    e->SetX(3);
    e->SetY(4);
    // Setting the position it already holds fires nothing, so the separate x and y calls give the
    // only two notices.
    e->SetPosition(ph::Vector<float>(3, 4));
    EXPECT_EQ(e->position, 2);
    e->SetScaleX(2);
    e->SetScaleY(5);
    // Likewise, the two separate scale setters notify and the combined call that repeats them does
    // not.
    e->SetScaleXY(2, 5);
    EXPECT_EQ(e->scale, 2);
    EXPECT_FLOAT_EQ(e->GetScale(), 5.0f); // the larger factor

    const struct {
        float given, stored;
    } opacities[] = {{1.5f, 1.0f}, {-2.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : opacities) {
        e->SetOpacity(c.given);
        EXPECT_FLOAT_EQ(e->GetOpacity(), c.stored) << c.given;
        // Transparency clamps the same way. The opacity counter shows that these calls do not
        // notify the opacity hook.
        e->SetTransparency(c.given);
        EXPECT_FLOAT_EQ(e->GetTransparency(), c.stored) << c.given;
    }
    // 1.5 clamped to the stored 1 is no change, nor is not-a-number (a
    // script's 0/0) after -2; -2 and 0.25 are.
    EXPECT_EQ(e->opacity, 2);
    // The last notice went from the 0 stored for -2 to 0.25, so its old value is 0.
    EXPECT_FLOAT_EQ(e->oldOpacity, 0.0f);
    // Setting the stored value again is no change.
    e->SetOpacity(0.25f);
    EXPECT_EQ(e->opacity, 2);
}

TEST_F(ElementTest, EffectiveOpacityMultipliesDownTheSceneTree)
{
    ph::Pointer<wf::Element> parent = NewElement();
    ph::Pointer<wf::Element> child = NewElement(parent.Get());
    ph::Pointer<wf::Element> link = NewElement();
    parent->SetOpacity(0.5f);
    child->SetOpacity(0.5f);
    link->SetOpacity(0.1f);
    child->LinkTo(link.Get()); // links play no part
    // 0.5 from the parent times 0.5 of its own gives 0.25. The link's 0.1 is not part of it.
    EXPECT_FLOAT_EQ(child->GetEffectiveOpacity(), 0.25f);
    child->SetTransparency(0.5f);
    // A transparency of 0.5 halves the result again: 0.125.
    EXPECT_FLOAT_EQ(child->GetEffectiveOpacity(), 0.125f);
    child->SetIgnoresParentOpacity(true);
    // Without the parent, its own opacity and transparency remain: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(child->GetEffectiveOpacity(), 0.25f);
}

TEST_F(ElementTest, WorldTransformsComposeScaleAngleAndHotSpotThroughTheTree)
{
    ph::Pointer<wf::Element> root = NewElement();
    ph::Pointer<wf::Element> parent = NewElement(root.Get());
    ph::Pointer<wf::Element> child = NewElement(parent.Get());
    ph::Pointer<wf::Element> grandchild = NewElement(child.Get());
    parent->SetXY(100, 50);
    parent->SetScale(2);
    parent->SetAngle(kPi / 2);
    parent->SetHotSpot(10, 0);
    child->SetXY(5, 5);
    child->SetScaleXY(1, 3);
    child->SetAngle(-kPi / 4);
    child->SetHotSpot(1, 1);
    grandchild->SetXY(2, 0);
    grandchild->SetAngle(kPi / 6);
    // One render from root brings every matrix of the tree up to date for frame 1.
    root->Render(1);

    // The hot spot lands on the position; a quarter turn maps +x to +y.
    EXPECT_POINT_NEAR(ToWorld(*parent, ph::Vector<float>(10, 0)), 100, 50);
    EXPECT_POINT_NEAR(ToWorld(*parent, ph::Vector<float>(15, 0)), 100, 60);
    // (10, 5) is 5 along +y from the hot spot. Scaled that is 10, and the quarter turn sends it to
    // -x: (100 - 10, 50) = (90, 50).
    EXPECT_POINT_NEAR(ToWorld(*parent, ph::Vector<float>(10, 5)), 90, 50);

    for (const ph::Vector<float> p : {ph::Vector<float>(0, 0), ph::Vector<float>(7, -3),
                                      ph::Vector<float>(-20, 11)}) {
        // Applied innermost first: grandchild, then child, then parent. root keeps default fields,
        // so parent space is world space here.
        const ph::Vector<float> expected =
            MapToParent(*parent, MapToParent(*child, MapToParent(*grandchild, p)));
        EXPECT_POINT_NEAR(ToWorld(*grandchild, p), expected.x, expected.y);
    }
}

TEST_F(ElementTest, TransformsAreRebuiltOncePerFrameAndChangesAboveReachTheSubtree)
{
    ph::Pointer<wf::Element> root = NewElement();
    ph::Pointer<wf::Element> parent = NewElement(root.Get());
    ph::Pointer<wf::Element> child = NewElement(parent.Get());
    child->SetXY(1, 2);
    root->Render(1);
    // The stamp records the frame in which the transform was last rebuilt.
    EXPECT_EQ(child->GetTransformStamp(), 1);
    // A second update in the same frame returns false.
    EXPECT_FALSE(child->UpdateTransform(1)); // already done in this frame

    root->Render(2); // nothing changed
    // A frame with no changes leaves every stamp at 1.
    EXPECT_EQ(parent->GetTransformStamp(), 1);
    EXPECT_EQ(child->GetTransformStamp(), 1);
    EXPECT_POINT_NEAR(ToWorld(*child, ph::Vector<float>()), 1, 2);

    parent->SetX(10);
    // The setter changes the field but not the matrix; only the next render brings the change down
    // to the child.
    EXPECT_POINT_NEAR(ToWorld(*child, ph::Vector<float>()), 1, 2); // not before the render
    root->Render(3);
    // A change on the parent makes its child rebuild in the same frame.
    EXPECT_EQ(child->GetTransformStamp(), 3);
    EXPECT_POINT_NEAR(ToWorld(*child, ph::Vector<float>()), 11, 2);
}

TEST_F(ElementTest, ALinkParentReplacesTheSceneParentForTheTransform)
{
    ph::Pointer<wf::Element> root = NewElement();
    ph::Pointer<wf::Element> follower = NewElement(root.Get());
    ph::Pointer<wf::Element> leader = NewElement(root.Get());
    root->SetXY(1000, 0);
    follower->SetZ(1); // drawn after the leader
    leader->SetXY(300, 200);
    follower->SetXY(5, 5);
    root->Render(1);
    // Without a link the follower sits under root: (1000 + 5, 0 + 5).
    EXPECT_POINT_NEAR(ToWorld(*follower, ph::Vector<float>()), 1005, 5);

    // Linking alone, with nothing moving, is enough to follow the leader.
    follower->LinkTo(leader.Get());
    EXPECT_EQ(follower->GetLinkParent(), leader.Get());
    root->Render(2);
    // The leader takes the place of root as the follower's transform parent. The leader's own
    // world still includes root: (1000 + 300 + 5, 200 + 5).
    EXPECT_POINT_NEAR(ToWorld(*follower, ph::Vector<float>()), 1305, 205);

    // A leader drawn after its follower still moves it in the same frame.
    follower->SetZ(-1);
    leader->SetX(400);
    root->Render(3);
    // The leader moved to 400 and is now drawn after the follower, yet the follower already reads
    // 1405 in frame 3.
    EXPECT_POINT_NEAR(ToWorld(*follower, ph::Vector<float>()), 1405, 205);

    // Destroying the leader unlinks the follower.
    {
        // A local pool so that references autoreleased by Destroy go before the check. Setting
        // leader to null drops the test's own reference.
        ph::AutoreleasePool framePool;
        leader->Destroy();
        leader = nullptr;
    }
    EXPECT_EQ(follower->GetLinkParent(), nullptr);
    root->Render(4);
    // With the link gone the follower is back under root at (1005, 5).
    EXPECT_POINT_NEAR(ToWorld(*follower, ph::Vector<float>()), 1005, 5);
}

TEST_F(ElementTest, LinksThatWouldFormACycleAreRefused)
{
    ph::Pointer<wf::Element> a = NewElement();
    ph::Pointer<wf::Element> b = NewElement();
    ph::Pointer<wf::Element> c = NewElement();
    ph::Pointer<wf::Element> child = NewElement(a.Get());
    // Linking to itself is refused.
    a->LinkTo(a.Get());
    EXPECT_EQ(a->GetLinkParent(), nullptr);
    b->LinkTo(a.Get());
    c->LinkTo(b.Get());
    // This would close the ring a, b, c and back to a, so it is refused.
    a->LinkTo(c.Get()); // a <- b <- c <- a
    EXPECT_EQ(a->GetLinkParent(), nullptr);
    // child is a's scene child and its transform follows a, so a following child would be a cycle
    // through the scene parent.
    a->linkWithoutOffset(child.Get()); // the child's transform follows a
    EXPECT_EQ(a->GetLinkParent(), nullptr);
    // Clearing an empty link is harmless. Clearing b's link leaves it unlinked.
    a->LinkTo(nullptr);
    b->LinkTo(nullptr);
    EXPECT_EQ(b->GetLinkParent(), nullptr);
}

TEST_F(ElementTest, ACycleFormedLaterByReparentingDoesNotHangTheRender)
{
    ph::Pointer<wf::Element> root = NewElement();
    ph::Pointer<wf::Element> a = NewElement(root.Get());
    ph::Pointer<wf::Element> b = NewElement(root.Get());
    a->LinkTo(b.Get());
    // Now the scene parent and the link point at each other: b is under a, and a follows b.
    a->Add(b.Get()); // now b's scene parent is a, and a follows b
    a->SetXY(1, 1);
    b->SetXY(2, 2);
    // Both renders must finish despite the cycle, and the matrix they leave must be finite.
    root->Render(1);
    root->Render(2);
    const ph::Matrix m = b->GetWorldMatrix();
    EXPECT_TRUE(std::isfinite(m.tx) && std::isfinite(m.ty));
}

TEST_F(ElementTest, LinkWithoutOffsetReExpressesTheFieldsAtOnce)
{
    ph::Pointer<wf::Element> e = NewElement();
    ph::Pointer<wf::Element> leader = NewElement();
    e->SetXY(50, 40);
    e->SetAngle(1.0f);
    e->SetScaleXY(2, 4);
    leader->SetXY(10, 20);
    leader->SetHotSpot(3, 4);
    leader->SetAngle(0.25f);
    // A y scale of 0 gives the leader no inverse along y.
    leader->SetScaleXY(2, 0); // no inverse along y

    // Null links nothing and leaves every field as it was.
    e->linkWithoutOffset(nullptr);
    EXPECT_EQ(e->GetLinkParent(), nullptr);
    EXPECT_FLOAT_EQ(e->GetX(), 50.0f);

    e->linkWithoutOffset(leader.Get());
    EXPECT_EQ(e->GetLinkParent(), leader.Get());
    // x 50 - 10 + 3 = 43 and y 40 - 20 + 4 = 24, so the leader's hot spot is added back. Angle 1 -
    // 0.25 = 0.75 and scaleX 2 / 2 = 1.
    EXPECT_FLOAT_EQ(e->GetX(), 43.0f);
    EXPECT_FLOAT_EQ(e->GetY(), 24.0f);
    EXPECT_FLOAT_EQ(e->GetAngle(), 0.75f);
    EXPECT_FLOAT_EQ(e->GetScaleX(), 1.0f);
    // Dividing 4 by the zero y scale is skipped, so the 4 is kept.
    EXPECT_FLOAT_EQ(e->GetScaleY(), 4.0f); // kept, not infinite
    // Rendering the element with its degenerate leader must still give a matrix of finite numbers.
    e->Render(1);
    const ph::Matrix m = e->GetWorldMatrix();
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace

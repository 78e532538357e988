/*
 * Builds swinging leaves in a private Box2D world. addLeaf creates a sprite child and a matching
 * dynamic box body hinged to a tiny static pivot, so leaves_ and bodies_ grow together and share
 * indices. Each update first updates the children, then steps the world, adds the random wind to
 * every body, and copies each body's position and angle back onto its sprite. The world owns every
 * body and joint, so deleting the world is all the cleanup they need.
 */
#include "game/scenery/PhysTree.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/NumberConversion.h"
#include "framework/SpriteElement.h"
#include "game/scenery/PhysicsScale.h"
#include "game/scenery/StaticBox.h"
#include "render/Animation.h"

#include <box2d/box2d.h>

#include <cstdlib>

namespace gf {
namespace {

constexpr int kVelocityIterations = 2;
constexpr int kPositionIterations = 2;
// Leaves and pivots share a negative group: they never collide.
constexpr int16_t kSceneryGroup = -1;

b2Vec2 ToMetres(const ph::Vector<float>& pixels)
{
    return b2Vec2(pixels.x * kMetresPerPixel, pixels.y * kMetresPerPixel);
}

// One axis of the wind's jitter for a frame: a random whole number below the
// range's magnitude (truncated), scaled to metres per second for dt.
float WindJitter(float range, float dt)
{
    const int32_t whole = ph::TruncateToInt32(range);
    // A range between -1 and 1 truncates to 0, which would otherwise be a modulus by zero.
    if (whole == 0)
        return 0.0f;
    // Take a range of 3.7: it truncates to 3, so d is 0, 1 or 2. The two scale factors cancel,
    // giving d x dt, at most 0.032 m/s at dt 0.016. A negative whole still leaves d in [0, |whole|
    // - 1], since rand() is never negative.
    const int d = std::rand() % whole;
    return static_cast<float>(d) * kMetresPerPixel * (dt * kPixelsPerMetre);
}

} // namespace

PhysTree::PhysTree(ph::Vector<float> gravity, ph::Vector<float> wind)
    : gravity_(FiniteOr(gravity, ph::Vector<float>(), "PhysTree", "gravity")),
      wind_(FiniteOr(wind, ph::Vector<float>(), "PhysTree", "wind"))
{
    // Gravity goes into the world unscaled, as metres per second squared.
    world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
}

PhysTree::~PhysTree()
{
    // Resetting the world deletes every body and joint, and the body pointers are cleared right
    // after so none outlives it.
    world_.reset();
    bodies_.clear();
    leaves_.clear();
}

void PhysTree::addLeaf(const ph::string& image, ph::Vector<float> position, ph::Vector<float> pivot)
{
    if (!IsFinite(position) || !IsFinite(pivot)) {
        PH_LOG(ph::kLogError) << "PhysTree: the leaf " << image
                                << " has a position or pivot that is not finite; it is not added";
        return;
    }
    const ph::Pointer<pr::Animation> animation = ph::AdoptReference(new pr::Animation(image, false));
    const ph::Pointer<wf::SpriteElement> leaf = ph::AdoptReference(new wf::SpriteElement());
    leaf->SetAnimation(animation.Get());
    leaf->SetZ(2);
    leaf->SetPosition(position);
    Add(leaf.Get());
    // The body is pushed onto bodies_ below with no return in between, which keeps the two lists
    // at matching indices.
    leaves_.push_back(leaf);

    const float w = animation->GetWidth();
    const float h = animation->GetHeight();

    b2BodyDef leafDef;
    leafDef.type = b2_dynamicBody;
    leafDef.position = ToMetres(position);
    leafDef.linearDamping = 0.5f;
    b2Body* body = world_->CreateBody(&leafDef);
    b2PolygonShape leafBox;
    // Half extents in metres: a 40 x 20 pixel leaf gives 0.2 by 0.1.
    leafBox.SetAsBox(w * kMetresPerPixel * 0.5f, h * kMetresPerPixel * 0.5f);
    b2FixtureDef leafFixture;
    leafFixture.shape = &leafBox;
    leafFixture.friction = 0.2f;
    leafFixture.restitution = 0.0f;
    leafFixture.density = w * h / 0.0001f;
    leafFixture.filter.groupIndex = kSceneryGroup;
    body->CreateFixture(&leafFixture);
    bodies_.push_back(body);

    // The position is the centre and the pivot counts from the top-left corner. A 40 x 20 leaf at
    // (200, 100) with pivot (20, 0) hangs from (200, 90) pixels, which is (2, 0.9) metres.
    const b2Vec2 pivotAt = ToMetres(ph::Vector<float>(position.x - w / 2.0f + pivot.x, position.y - h / 2.0f + pivot.y));
    // The pivot is a 0.04 m static square in the scenery group, so the leaf never collides with
    // it.
    b2Body* pivotBody = MakeStaticBox(*world_, pivotAt.x, pivotAt.y, 0.02f, 0.02f, kSceneryGroup);

    b2RevoluteJointDef hinge;
    // The hinge is anchored at the pivot's centre, so the leaf turns about that point.
    hinge.Initialize(pivotBody, body, pivotBody->GetWorldCenter());
    hinge.collideConnected = false;
    world_->CreateJoint(&hinge);
}

void PhysTree::addBackground(const ph::string& image)
{
    const ph::Pointer<pr::Animation> animation = ph::AdoptReference(new pr::Animation(image, false));
    const ph::Pointer<wf::SpriteElement> background = ph::AdoptReference(new wf::SpriteElement());
    background->SetAnimation(animation.Get());
    background->SetHotSpot(0.0f, 0.0f);
    background->SetZ(1);
    Add(background.Get());
}

wf::SpriteElement* PhysTree::GetLeaf(size_t index) const
{
    return index < leaves_.size() ? leaves_[index].Get() : nullptr;
}

ph::Vector<float> PhysTree::GetLeafVelocity(size_t index) const
{
    if (index >= bodies_.size())
        return ph::Vector<float>();
    const b2Vec2 v = bodies_[index]->GetLinearVelocity();
    return ph::Vector<float>(v.x, v.y);
}

bool PhysTree::update(float dt)
{
    // A dead tree skips everything. A child's update may kill the tree, hence the second check;
    // both checks return true without stepping.
    if (dead_)
        return true;
    UpdateChildren(dt);
    if (dead_)
        return true;

    world_->Step(dt, kVelocityIterations, kPositionIterations);

    // This test uses the raw ranges; WindJitter's truncation can still make an axis contribute 0.
    if (wind_.x != 0.0f || wind_.y != 0.0f) {
        for (b2Body* body : bodies_) {
            const float dvx = WindJitter(wind_.x, dt);
            const float dvy = WindJitter(wind_.y, dt);
            body->SetLinearVelocity(body->GetLinearVelocity() + b2Vec2(dvx, dvy));
        }
    }

    // Positions come back in pixels, and each sprite's position or angle is set only when it has
    // changed.
    for (size_t i = 0; i < leaves_.size(); ++i) {
        const b2Vec2 p = bodies_[i]->GetPosition();
        wf::SpriteElement* leaf = leaves_[i].Get();
        const ph::Vector<float> position(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
        if (position.x != leaf->GetX() || position.y != leaf->GetY())
            leaf->SetPosition(position);
        const float angle = bodies_[i]->GetAngle();
        if (angle != leaf->GetAngle())
            leaf->SetAngle(angle);
    }
    return true;
}

PhysTree* createPhysTree(ph::Vector<float> gravity, ph::Vector<float> wind)
{
    // The first reference goes to the current autorelease pool, so a caller that keeps the tree
    // must take its own.
    return ph::Autorelease(new PhysTree(gravity, wind));
}

PhysTree* createPhysTree(const ph::string& backgroundImage, ph::Vector<float> gravity, ph::Vector<float> wind)
{
    PhysTree* tree = createPhysTree(gravity, wind);
    tree->addBackground(backgroundImage);
    return tree;
}

} // namespace gf

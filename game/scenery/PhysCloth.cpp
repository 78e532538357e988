/*
 * Simulates a hanging cloth in its own Box2D world and shows it through a DistortionMesh child.
 * Each node is a small dynamic box joined by distance joints to its right and lower neighbours,
 * with the top row held by joints to a static body. Each update runs in a fixed order: the dragged
 * node's target follows the mouse, wind adds velocity row by row, the world steps, then node
 * positions go into the mesh and into world-space bounds used for hit testing. A mouse press grabs
 * the nearest node with a mouse joint until the drag ends. Box2D works in metres, the mesh in
 * pixels.
 */
#include "game/scenery/PhysCloth.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Matrix.h"
#include "framework/Application.h"
#include "framework/script/InvocationImplArg.h"
#include "game/scenery/DistortionMesh.h"
#include "game/scenery/PerlinNoise.h"
#include "game/scenery/PhysicsScale.h"
#include "game/scenery/StaticBox.h"
#include "render/Animation.h"

#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>

namespace gf {
namespace {

constexpr int kVelocityIterations = 2;
constexpr int kPositionIterations = 2;
// The longest step the world takes at once; longer frames are cut.
constexpr float kLongestStep = 0.6666667f;
// Nodes of the first rows are dragged at most one metre ahead per frame.
constexpr int kGentleRows = 10;
constexpr float kGentleReach = 1.0f;
// A negative group index: Box2D never lets fixtures sharing it collide, so nodes pass through each
// other and through the drag anchor.
constexpr int16_t kSceneryGroup = -1;

// NaN, infinities and negatives get the fallback, with an error line.
float NonNegativeOr(float value, float fallback, const char* name)
{
    if (std::isfinite(value) && value >= 0.0f)
        return value;
    PH_LOG(ph::kLogError) << "PhysCloth: " << name << " must be a number of 0 or more; " << fallback
                            << " is used";
    return fallback;
}

// A spring between the centres of two nodes, its rest length scaled.
void Link(b2World& world, b2Body* a, b2Body* b, float frequency, float ratio, float lengthFactor)
{
    b2DistanceJointDef def;
    // Initialize takes the current distance between the centres as rest length, which the factor
    // then scales: with 0.9, vertical links start at 111% of their rest length and rows pull
    // together.
    def.Initialize(a, b, a->GetWorldCenter(), b->GetWorldCenter());
    def.collideConnected = false;
    def.length *= lengthFactor;
    if (frequency > 0.0f) {
        // Box2D derives stiffness and damping from the frequency in hertz, the damping ratio and
        // both bodies' masses.
        b2LinearStiffness(def.stiffness, def.damping, frequency, ratio, a, b);
        // Without a range the joint stays rigid whatever its stiffness.
        def.minLength = 0.0f;
        def.maxLength = FLT_MAX;
    } else {
        // No frequency: a rigid link of the rest length.
        def.minLength = def.length;
        def.maxLength = def.length;
    }
    world.CreateJoint(&def);
}

} // namespace

PhysCloth::PhysCloth(pr::Animation* texture, int columns, int rows, float density, float linearDamping,
                     float springFrequency, float springDamping, float verticalLengthFactor, bool weldTopRow)
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 10.0f))), rows_(0), columns_(0)
{
    // A refused cloth is empty through and through: 0 x 0 nodes, and a mesh
    // without a grid, which draws nothing.
    const bool accepted =
        texture && columns >= 2 && rows >= 2 && static_cast<int64_t>(columns) * rows <= kMaxNodes;
    // Two nodes in each direction keep the divisions by columns - 1 and rows - 1 in BuildGrid away
    // from zero; the product is taken in 64 bits so it cannot overflow past the check.
    if (accepted) {
        rows_ = rows;
        columns_ = columns;
    }
    // Built from rows_ and columns_, which are still 0 for a refused cloth, so the mesh stays
    // empty.
    mesh_ = ph::AdoptReference(new DistortionMesh(texture, rows_, columns_));
    mesh_->SetHotSpot(0.0f, 0.0f);
    mesh_->SetIgnoresMouse(true);
    mesh_->SetZ(1);
    Add(mesh_.Get());
    if (texture) {
        width_ = texture->GetWidth();
        height_ = texture->GetHeight();
    }

    if (!accepted) {
        PH_LOG(ph::kLogError) << "PhysCloth: a cloth needs a texture and from 2 x 2 to " << kMaxNodes
                                << " nodes, not " << columns << " x " << rows << (texture ? "" : " without a texture")
                                << "; it stays empty";
        return;
    }
    // Damping values must also be non-negative; a spring frequency of 0 or less makes every link
    // rigid.
    BuildGrid(FiniteOr(density, 1.0f, "PhysCloth", "density"), NonNegativeOr(linearDamping, 0.0f, "linearDamping"),
              FiniteOr(springFrequency, 0.0f, "PhysCloth", "springFrequency"),
              NonNegativeOr(springDamping, 0.0f, "springDamping"),
              FiniteOr(verticalLengthFactor, 1.0f, "PhysCloth", "verticalLengthFactor"), weldTopRow);
}

void PhysCloth::BuildGrid(float density, float linearDamping, float springFrequency, float springDamping,
                          float verticalLengthFactor, bool weldTopRow)
{
    b2World& world = *world_;
    // Spacing in pixels between nodes: a texture 300 wide over 4 columns gives 100.
    const float cw = width_ / static_cast<float>(columns_ - 1);
    const float rh = height_ / static_cast<float>(rows_ - 1);

    // Body A of every drag's mouse joint; it shares the scenery group, so nodes never collide with
    // it.
    anchorBody_ = MakeStaticBox(world, -width_ / 2.0f * kMetresPerPixel, 0.0f, width_ * kMetresPerPixel, 0.02f,
                                kSceneryGroup);
    // The floor under the bottom row, which the nodes land on.
    pinBody_ = MakeStaticBox(world, columns_ * cw * kMetresPerPixel / 2.0f, rows_ * rh * kMetresPerPixel, 20.48f,
                             rh * kMetresPerPixel, 0);
    // Posts beside the top row's ends.
    MakeStaticBox(world, -cw * kMetresPerPixel, 0.0f, 0.01f, rh * kMetresPerPixel, 0);
    MakeStaticBox(world, (cw + width_) * kMetresPerPixel, 0.0f, 0.01f, rh * kMetresPerPixel, 0);

    // Row-major, as in the mesh: node i is row i / columns_ and column i % columns_.
    nodes_.reserve(static_cast<size_t>(rows_) * columns_);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // Nodes start on the even grid, in metres, with the top-left node at the origin.
            def.position.Set(c * cw * kMetresPerPixel, r * rh * kMetresPerPixel);
            def.linearDamping = linearDamping;
            b2Body* node = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.04f, 0.04f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.friction = 0.2f;
            fixture.restitution = 0.0f;
            fixture.density = density;
            fixture.filter.groupIndex = kSceneryGroup;
            node->CreateFixture(&fixture);
            // Only the top row is joined to pinBody_; a weld fixes both position and angle.
            if (r == 0) {
                b2Joint* pin = nullptr;
                if (weldTopRow) {
                    b2WeldJointDef weld;
                    weld.Initialize(pinBody_, node, node->GetWorldCenter());
                    pin = world.CreateJoint(&weld);
                } else {
                    // A wheel joint without spring, limit or motor: the node
                    // slides along the row and turns freely.
                    b2WheelJointDef slide;
                    slide.Initialize(pinBody_, node, node->GetWorldCenter(), b2Vec2(1.0f, 0.0f));
                    pin = world.CreateJoint(&slide);
                }
                // Kept so that grabbing a pinned node can destroy its joint.
                pins_[node] = pin;
            }
            nodes_.push_back(node);
        }
    }

    // Each node links only to its right and lower neighbours, so every pair once: 3 x 3 nodes give
    // 6 horizontal and 6 vertical links, and only the vertical ones take the length factor.
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            b2Body* node = nodes_[static_cast<size_t>(r) * columns_ + c];
            if (c < columns_ - 1)
                Link(world, node, nodes_[static_cast<size_t>(r) * columns_ + c + 1], springFrequency, springDamping,
                     1.0f);
            if (r < rows_ - 1)
                Link(world, node, nodes_[static_cast<size_t>(r + 1) * columns_ + c], springFrequency, springDamping,
                     verticalLengthFactor);
        }
    }
}

// The raw body and joint pointers are dropped before the world that owns those bodies and joints
// is destroyed.
PhysCloth::~PhysCloth()
{
    pins_.clear();
    nodes_.clear();
    world_.reset();
    mesh_.Reset();
}

ph::Vector<float> PhysCloth::GetNodePosition(int index) const
{
    if (index < 0 || index >= GetNodeCount())
        return ph::Vector<float>();
    // Metres back to pixels in the cloth's local space; a bad index gives (0, 0).
    const b2Vec2 p = nodes_[static_cast<size_t>(index)]->GetPosition();
    return ph::Vector<float>(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre);
}

ph::Vector<float> PhysCloth::GetDragTarget() const
{
    if (!mouseJoint_)
        return ph::Vector<float>();
    const b2Vec2 target = mouseJoint_->GetTarget();
    return ph::Vector<float>(target.x * kPixelsPerMetre, target.y * kPixelsPerMetre);
}

bool PhysCloth::IsPinned(int index) const
{
    if (index < 0 || index >= GetNodeCount())
        return false;
    return pins_.count(nodes_[static_cast<size_t>(index)]) != 0;
}

void PhysCloth::applyWind(float directionX, float directionY, float speed, float strength, float frequency)
{
    // Any non-finite argument leaves every wind field as it was.
    if (!std::isfinite(directionX) || !std::isfinite(directionY) || !std::isfinite(speed) ||
        !std::isfinite(strength) || !std::isfinite(frequency)) {
        PH_LOG(ph::kLogError) << "PhysCloth: applyWind needs finite numbers; the wind is unchanged";
        return;
    }
    const float length = std::sqrt(directionX * directionX + directionY * directionY);
    // The direction is made unit length: (3, 4) becomes (0.6, 0.8). A zero vector, or one whose
    // length overflows to infinity, gives no direction, so the wind is on but pushes nothing.
    if (length > 0.0f && std::isfinite(length)) {
        windDirectionX_ = directionX / length;
        windDirectionY_ = directionY / length;
    } else {
        windDirectionX_ = 0.0f;
        windDirectionY_ = 0.0f;
    }
    windActive_ = true;
    windTime_ = 0.0f;
    windSpeed_ = speed;
    windStrength_ = strength;
    windFrequency_ = frequency;
}

void PhysCloth::cancelWind()
{
    windActive_ = false;
    windDirectionX_ = 0.0f;
    windDirectionY_ = 0.0f;
    windSpeed_ = 0.0f;
    windStrength_ = 0.0f;
    windFrequency_ = 0.0f;
    windTime_ = 0.0f;
}

bool PhysCloth::update(float dt)
{
    // Mouse target and wind are set before the step so that it uses them; mesh and bounds are
    // placed after it, from the new positions.
    if (world_ && !nodes_.empty()) {
        FollowMouse();
        BlowWind(dt);
        StepWorld(dt);
        PlaceMeshAndBounds();
    }
    // dead_ is checked before and after the children update; either way the cloth reports false.
    if (dead_)
        return false;
    UpdateChildren(dt);
    return !dead_;
}

void PhysCloth::FollowMouse()
{
    if (grabbedNode_ < 0 || !mouseJoint_ || grabbedNode_ >= GetNodeCount())
        return;
    // The mouse is brought into the cloth's local space, then into metres, to compare with the
    // node.
    const ph::Vector<float> mouse = ph::Matrix::Transform(wf::GetMousePos(), worldMatrix_.Inverse());
    const b2Vec2 node = nodes_[static_cast<size_t>(grabbedNode_)]->GetPosition();
    b2Vec2 offset(mouse.x * kMetresPerPixel - node.x, mouse.y * kMetresPerPixel - node.y);
    if (!offset.IsValid())
        return;
    // grabbedNode_ / columns_ is the node's row; in the first 10 rows an offset of (3, 4) m,
    // length 5, is cut to (0.6, 0.8).
    if (grabbedNode_ / columns_ < kGentleRows && offset.Length() > kGentleReach)
        offset *= kGentleReach / offset.Length();
    const b2Vec2 target = node + offset;
    if (target.IsValid())
        mouseJoint_->SetTarget(target);
}

void PhysCloth::BlowWind(float dt)
{
    if (!windActive_ || !std::isfinite(dt))
        return;
    windTime_ += windSpeed_ * dt;
    for (int r = 0; r < rows_; ++r) {
        // Each row samples a little further along, by its share of this frame's advance: with 4
        // rows, speed 2 and dt 0.5, row 2 samples 0.5 past windTime_.
        const float p = static_cast<float>(r) / static_cast<float>(rows_) * (windSpeed_ * dt) + windTime_;
        // Three octaves at persistence 0.5 weigh 0.5, 0.25 and 0.125, so n lies in (-0.875, 0.875]
        // and n + 0.5 in (-0.375, 1.375]: gusts mostly go along the direction, sometimes a little
        // against it.
        const double n = PerlinNoise1D(p, windFrequency_, 0.5, 3);
        const float gust = static_cast<float>((n + 0.5) * windStrength_);
        const b2Vec2 push(windDirectionX_ * gust * kMetresPerPixel, windDirectionY_ * gust * kMetresPerPixel);
        // A non-finite push ends the whole pass, leaving the remaining rows unpushed this frame.
        if (!push.IsValid())
            return;
        for (int c = 0; c < columns_; ++c) {
            b2Body* node = nodes_[static_cast<size_t>(r) * columns_ + c];
            // The push is added to the velocity once per frame, not scaled by dt.
            if (node->GetType() != b2_staticBody)
                node->SetLinearVelocity(node->GetLinearVelocity() + push);
        }
    }
}

void PhysCloth::StepWorld(float dt)
{
    if (!std::isfinite(dt) || dt < 0.0f)
        return;
    // A frame of 1.5 s runs as steps of 0.6666667, 0.6666667 and about 0.1666666.
    while (dt > kLongestStep) {
        world_->Step(kLongestStep, kVelocityIterations, kPositionIterations);
        dt -= kLongestStep;
    }
    world_->Step(dt, kVelocityIterations, kPositionIterations);
}

void PhysCloth::PlaceMeshAndBounds()
{
    bounds_ = ph::Rect_t<float>();
    for (int i = 0; i < GetNodeCount(); ++i) {
        const ph::Vector<float> p = GetNodePosition(i);
        // kFromTopLeft measures from (0, 0), so the mesh node takes the body's pixel position as
        // it is.
        mesh_->setDisplacement(i / columns_, i % columns_, p.x, p.y, DistortionMesh::kFromTopLeft);
        // Bounds are in world space; the first node restarts them from a rectangle of size 0.
        GrowBounds(ph::Matrix::Transform(p, worldMatrix_), i == 0);
    }
}

void PhysCloth::GrowBounds(const ph::Vector<float>& point, bool first)
{
    if (first) {
        bounds_ = ph::Rect_t<float>(point.x, point.y, 0.0f, 0.0f);
        return;
    }
    // Growing left moves x and widens by the gap: bounds at x 10, width 0, and a point at 5 give x
    // 5, width 5; a later point at 20 gives width 15.
    if (point.x < bounds_.x) {
        bounds_.width += bounds_.x - point.x;
        bounds_.x = point.x;
    } else if (point.x > bounds_.x + bounds_.width) {
        bounds_.width = point.x - bounds_.x;
    }
    if (point.y < bounds_.y) {
        bounds_.height += bounds_.y - point.y;
        bounds_.y = point.y;
    } else if (point.y > bounds_.y + bounds_.height) {
        bounds_.height = point.y - bounds_.y;
    }
}

bool PhysCloth::HitTest(float x, float y)
{
    return bounds_.Contains(ph::Vector<float>(x, y));
}

bool PhysCloth::MouseDown(wf::InputEvent*)
{
    wf::Application* application = wf::Application::Instance();
    // A press is refused for an empty cloth or while the application already tracks a mouse drag.
    if (nodes_.empty() || !world_ || !application || application->IsTrackingMouse())
        return false;

    const ph::Vector<float> mouse = wf::GetMousePos();
    int nearest = -1;
    float nearestDistance = 0.0f;
    // Squared distances in world space are enough to compare; on a tie the lower index wins.
    // nodes_ is not empty here, so a nearest node always exists.
    for (int i = 0; i < GetNodeCount(); ++i) {
        const ph::Vector<float> p = ph::Matrix::Transform(GetNodePosition(i), worldMatrix_);
        const float dx = p.x - mouse.x;
        const float dy = p.y - mouse.y;
        const float distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    b2Body* node = nodes_[static_cast<size_t>(nearest)];

    // A grabbed top-row node stays free afterwards.
    const auto pin = pins_.find(node);
    if (pin != pins_.end()) {
        world_->DestroyJoint(pin->second);
        pins_.erase(pin);
    }

    const ph::Vector<float> local = ph::Matrix::Transform(mouse, worldMatrix_.Inverse());
    b2MouseJointDef def;
    def.bodyA = anchorBody_;
    def.bodyB = node;
    // The target starts at the press point in metres; a non-finite one falls back to the node's
    // own position.
    def.target.Set(local.x * kMetresPerPixel, local.y * kMetresPerPixel);
    if (!def.target.IsValid())
        def.target = node->GetPosition();
    // The force cap grows with the node count: 3 x 3 nodes of mass m allow 270 m.
    def.maxForce = 30.0f * node->GetMass() * static_cast<float>(rows_ * columns_);
    def.collideConnected = false;
    // A 5 Hz spring with damping ratio 0.7 pulls the node toward the target.
    b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.7f, def.bodyA, def.bodyB);
    mouseJoint_ = static_cast<b2MouseJoint*>(world_->CreateJoint(&def));
    grabbedNode_ = nearest;

    // Moves during the drag go to a handler that does nothing; the end of the drag goes to
    // EndDrag.
    const ph::Pointer<wf::Application::MouseHandler> move =
        wf::MakeInvocationArg<PhysCloth, ph::Vector<float>>(this, &PhysCloth::IgnoreMouseMove);
    const ph::Pointer<wf::Application::MouseHandler> end =
        wf::MakeInvocationArg<PhysCloth, ph::Vector<float>>(this, &PhysCloth::EndDrag);
    drag_.Start(move.Get(), end.Get());
    return true;
}

void PhysCloth::IgnoreMouseMove(ph::Vector<float>)
{
    // The update moves the target, once a frame.
}

void PhysCloth::EndDrag(ph::Vector<float>)
{
    // Clearing the index first stops FollowMouse at once; the joint is destroyed only while the
    // world exists, and the pointer is cleared either way.
    grabbedNode_ = -1;
    if (mouseJoint_ && world_)
        world_->DestroyJoint(mouseJoint_);
    mouseJoint_ = nullptr;
}

} // namespace gf

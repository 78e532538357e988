#pragma once

#include "foundation/Pointer.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "framework/Element.h"
#include "framework/MouseTracking.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class b2Body;
class b2Joint;
class b2MouseJoint;
class b2World;

namespace pr {
class Animation;
} // namespace pr

namespace gf {

class DistortionMesh;

// A hanging cloth (a curtain, a flag): a grid of small bodies joined by
// springs in the cloth's own physics world (gravity (0, 10), one metre = 100
// pixels, in the cloth's own coordinates), drawn by a distortion mesh whose
// nodes follow the bodies. The top row is pinned: welded, or free to slide
// sideways only. A noise-driven wind can blow it, and the player can drag
// the node nearest the mouse; a dragged top-row node hangs free afterwards.
class PhysCloth : public wf::Element {
public:
    // columns x rows nodes spread over the texture's size. A grid of fewer
    // than two columns or rows, one without a texture or one too large gets
    // no nodes (logged), 0 columns and 0 rows, and shows nothing. Values
    // that are not finite (or dampings below 0) are replaced and logged:
    // density 1, damping 0, spring frequency and ratio 0, length factor 1.
    // A spring frequency of 0 makes rigid links.
    PhysCloth(pr::Animation* texture, int columns, int rows, float density, float linearDamping,
              float springFrequency, float springDamping, float verticalLengthFactor, bool weldTopRow);
    // Ends a drag in progress first, then deletes the world.
    ~PhysCloth() override;

    bool update(float dt) override;
    // Inside the rectangle covering the nodes on the screen after the last
    // update (edges included).
    bool HitTest(float x, float y) override;
    // Grabs the node nearest the mouse and drags it until the left button is
    // released. Declined without nodes, without an application or while the
    // application already tracks the mouse.
    bool MouseDown(wf::InputEvent* event) override;

    // Blows along (directionX, directionY) made a unit vector (a zero vector
    // gives no wind); the noise scrolls at speed units per second and a gust
    // adds up to about strength x 0.014 metres per second to each node per
    // frame. Refused (logged) when a value is not finite.
    void applyWind(float directionX, float directionY, float speed, float strength, float frequency);
    void cancelWind();

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetNodeCount() const { return static_cast<int>(nodes_.size()); }
    // Node i (row i / columns, column i mod columns) in the cloth's pixels;
    // (0, 0) for no node.
    ph::Vector<float> GetNodePosition(int index) const;
    bool IsPinned(int index) const;
    // The node held by the mouse, or -1.
    int GetGrabbedNode() const { return grabbedNode_; }
    // Where the dragged node is pulled, in the cloth's pixels; (0, 0) when
    // none is dragged.
    ph::Vector<float> GetDragTarget() const;
    ph::Rect_t<float> GetBounds() const { return bounds_; }
    DistortionMesh* GetMesh() const { return mesh_.Get(); }
    bool IsWindActive() const { return windActive_; }
    ph::Vector<float> GetWindDirection() const { return ph::Vector<float>(windDirectionX_, windDirectionY_); }

    // Grids beyond this many nodes are refused.
    static constexpr int kMaxNodes = 4096;

private:
    void BuildGrid(float density, float linearDamping, float springFrequency, float springDamping,
                   float verticalLengthFactor, bool weldTopRow);
    void FollowMouse();
    void BlowWind(float dt);
    void StepWorld(float dt);
    void PlaceMeshAndBounds();
    void GrowBounds(const ph::Vector<float>& point, bool first);
    void IgnoreMouseMove(ph::Vector<float> position);
    void EndDrag(ph::Vector<float> position);

    std::unique_ptr<b2World> world_;
    // Owned by the world; row by row from the top, columns left to right.
    std::vector<b2Body*> nodes_;
    int32_t grabbedNode_ = -1;
    int32_t rows_;
    int32_t columns_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    ph::Rect_t<float> bounds_;
    // Owned by the world; set while a node is dragged.
    b2MouseJoint* mouseJoint_ = nullptr;
    ph::Pointer<DistortionMesh> mesh_;
    // The joints holding the top row, by node; owned by the world.
    std::map<b2Body*, b2Joint*> pins_;
    b2Body* anchorBody_ = nullptr;
    b2Body* pinBody_ = nullptr;
    bool windActive_ = false;
    float windDirectionX_ = 0.0f;
    float windDirectionY_ = 0.0f;
    float windSpeed_ = 1.0f;
    float windStrength_ = 0.0f;
    float windFrequency_ = 0.0f;
    float windTime_ = 0.0f;
    // Last, so that a drag still running ends before anything else of the
    // cloth goes; its handlers hold no reference to the cloth.
    wf::MouseTracking drag_;
};

} // namespace gf

#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "foundation/Vector.h"
#include "framework/Element.h"

#include <memory>
#include <vector>

class b2Body;
class b2World;

namespace wf {
class SpriteElement;
} // namespace wf

namespace gf {

// Leaf sprites that swing on pivots in a breeze. Each leaf is a dynamic box
// body hanging from a static pivot by a revolute joint in the tree's own
// physics world (one metre = 100 pixels, in the tree's own coordinates);
// the update steps the world and puts each leaf sprite where its body is.
//
// The wind is a jitter range per axis: each frame every leaf's velocity
// grows by a random whole number in [0, |range| - 1] times dt along that
// axis (metres per second), so the breeze always blows towards positive x
// and y. A range whose magnitude is below 1 gives no jitter.
class PhysTree : public wf::Element {
public:
    // Gravity in metres per second squared. Values that are not finite are
    // taken as 0 (and logged).
    PhysTree(ph::Vector<float> gravity, ph::Vector<float> wind);
    // Deletes the world with all its bodies and joints.
    ~PhysTree() override;

    bool update(float dt) override;

    // A leaf showing the image, centred at position (the tree's pixels),
    // hanging from pivot (pixels from the leaf's top-left corner). A position
    // or pivot that is not finite is refused (logged).
    void addLeaf(const ph::string& image, ph::Vector<float> position, ph::Vector<float> pivot);
    // The image with its top-left corner at the tree's origin, behind the
    // leaves.
    void addBackground(const ph::string& image);

    size_t GetLeafCount() const { return leaves_.size(); }
    wf::SpriteElement* GetLeaf(size_t index) const;
    // The leaf body's velocity in metres per second; (0, 0) for no leaf.
    ph::Vector<float> GetLeafVelocity(size_t index) const;

private:
    std::unique_ptr<b2World> world_;
    ph::Vector<float> gravity_;
    ph::Vector<float> wind_;
    std::vector<ph::Pointer<wf::SpriteElement>> leaves_;
    // Owned by the world; at the same indices as the leaves.
    std::vector<b2Body*> bodies_;
};

// A new tree handed to the current autorelease pool.
PhysTree* createPhysTree(ph::Vector<float> gravity, ph::Vector<float> wind);
// The same with a background image.
PhysTree* createPhysTree(const ph::string& backgroundImage, ph::Vector<float> gravity, ph::Vector<float> wind);

} // namespace gf

#pragma once

#include "foundation/Pointer.h"
#include "framework/Object.h"

#include <vector>

namespace pr {
class RenderClipper;
}

namespace wf {

class ElementHitTestPredicate;

// An object with an ordered list of children. The list is kept sorted by z,
// highest first; drawing walks it from the back, so higher z lands in front,
// and children with negative z are drawn before the composite's own Draw.
//
// Removing a child empties its entry instead of erasing it, so indices stay
// valid while a pass (update, render, hit test) walks the list; the list is
// compacted and re-sorted only when no pass over it is running.
class CompositeObject : public Object {
public:
    CompositeObject() = default;
    // Clears the children's parent links before releasing them, so a child
    // that outlives this composite never reaches it.
    ~CompositeObject() override;

    bool update(float dt) override;
    void Render(int frameStamp) override;
    void Add(Object* child) override;
    // index is clamped into [0, number of entries]. Refuses this composite
    // itself and its ancestors (a cycle would make every walk endless).
    void Insert(Object* child, int index) override;
    void Remove(Object* child) override;
    const CompositeObject* AsCompositeObject() const override { return this; }
    CompositeObject* AsCompositeObject() override { return this; }
    void SetInstantDraw(bool instantDraw) override;

    // Nothing when the entry is already empty or index is out of range.
    void RemoveChildAt(unsigned index);
    // Depth first, pre-order: a match in an earlier child's subtree wins over
    // a later sibling.
    Object* GetChildByName(const ph::string& name, bool recursive) const;
    // The update pass: children are visited front to back; entries appended
    // during the pass wait for the next one.
    void UpdateChildren(float dt);
    // Renders the visible children back to front without this composite's
    // own Draw.
    void RenderChildren(int frameStamp);
    // By z, highest first; equal z keep their order. Deferred (needs-sort
    // stays set) while a pass over this list runs.
    void SortChildren();
    // Erases empty entries and hands dead children to the autorelease pool.
    // Deferred while a pass over this list runs.
    void CompactChildren();
    void RemoveAllChildren();

    // Entries, the empty ones included.
    unsigned GetChildCount() const { return static_cast<unsigned>(children_.size()); }
    // Null for an empty entry or an index out of range.
    Object* GetChildAt(unsigned index) const
    {
        return index < children_.size() ? children_[index].Get() : nullptr;
    }
    bool NeedsSort() const { return needsSort_; }
    // Brackets the subtree's drawing with the render context's group hooks.
    bool GetGroup() const { return group_; }
    void SetGroup(bool group) { group_ = group; }

protected:
    // Compacts and sorts when needs-sort is set and no pass runs.
    void SortIfNeeded();

    bool group_ = false;
    bool needsSort_ = false;
    bool needsCompaction_ = false;
    std::vector<ph::Pointer<Object>> children_;

private:
    friend class Object;
    friend Element* FindTopmostElement(Object* root, ElementHitTestPredicate& test);

    // Marks a walk over the list for its duration (walks may nest).
    class PassScope {
    public:
        explicit PassScope(CompositeObject& composite) : composite_(composite)
        {
            ++composite_.passDepth_;
        }
        ~PassScope() { --composite_.passDepth_; }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

    private:
        CompositeObject& composite_;
    };

    // Is the point outside this composite's clip rectangle (when it is also
    // a pr::RenderClipper with clipping on)? Edges are inside.
    bool IsOutsideClip(float x, float y);
    // Empties the entry and moves its reference to the autorelease pool.
    void HandOver(size_t index);
    // Hands over child when it is still in this list; index is where it was.
    void HandOverChild(Object* child, size_t index);
    void RenderChildAt(size_t index, int frameStamp);

    int passDepth_ = 0;
    // This object's clip rectangle part, found on the first hit test.
    const pr::RenderClipper* clipper_ = nullptr;
    bool clipperKnown_ = false;
};

} // namespace wf

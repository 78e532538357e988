#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"

#include <cstdint>

namespace wf {

class CompositeObject;
class Element;

// Base of everything in the scene tree. The tree advances once a frame
// (update) and draws once a frame (Render); a parent holds one counted
// reference to each child, and removing a child hands that reference to the
// current autorelease pool, so a removed object lives until the pool drains.
class Object : public ph::RefCounter {
public:
    Object() = default;
    ~Object() override;

    // Advances the object by dt seconds; false asks the parent to drop it.
    virtual bool update(float dt);
    // Brings the transform up to date for this frame, then draws.
    virtual void Render(int frameStamp);
    // The object's own content; nothing by default.
    virtual void Draw();
    // Child management; only composites have children, so these do nothing here.
    virtual void Add(Object* child);
    virtual void Insert(Object* child, int index);
    virtual void Remove(Object* child);
    virtual void Stop();
    virtual void Go();
    // True when the world transform changed in this render frame.
    virtual bool UpdateTransform(int frameStamp);
    virtual const CompositeObject* AsCompositeObject() const;
    virtual CompositeObject* AsCompositeObject();
    virtual void SetInstantDraw(bool instantDraw);
    // Called once the parent link points at the new parent.
    virtual void OnAddedToParent();

    // This object as an element, or null. Not virtual: the walks up the tree
    // (transforms, opacity) ask it for every element every frame.
    const Element* AsElement() const { return element_; }
    Element* AsElement() { return element_; }

    bool IsDead() const { return dead_; }
    bool IsPaused() const { return paused_; }
    bool IsVisible() const { return visible_; }
    bool GetInstantDraw() const { return instantDraw_; }
    void SetPaused(bool paused) { paused_ = paused; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }

    ph::string GetName() const { return name_; }
    void SetName(const ph::string& name) { name_ = name; }

    int GetZ() const { return z_; }
    // Takes effect at the parent's next render or hit test (the parent
    // re-sorts then).
    void SetZ(int z);

    Object* Parent() const { return parent_; }
    void AttachTo(Object* parent);
    void Detach();
    // Dead at once, and out of the parent's list at once.
    void Destroy();

    bool IsTransformDirty() const { return transformDirty_; }
    void SetTransformDirty() { transformDirty_ = true; }

protected:
    bool instantDraw_ = false;
    bool dead_ = false;
    bool paused_ = false;
    bool visible_ = true;
    bool transformDirty_ = true;
    int32_t z_ = 0;
    ph::string name_;

private:
    friend class CompositeObject;
    friend class Element;

    // Set by the Element constructor to itself.
    Element* element_ = nullptr;

    // The composite whose list holds this object. Not counted: the parent
    // clears it when it lets the object go, and when it is destroyed.
    Object* parent_ = nullptr;
};

// The object whose name a composite's render skips (with its whole subtree),
// or null. A plain link: an object clears it when it is destroyed.
void SetScreenException(Object* object);
Object* GetScreenException();

} // namespace wf

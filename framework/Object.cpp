/*
 * Base scene object behaviour: an update that only reports whether the object is alive, rendering
 * as a transform update followed by a draw, z changes that ask the parent to re-sort, and a global
 * screen exception pointer.
 */
#include "framework/Object.h"

#include "framework/CompositeObject.h"
#include "framework/ObjectLink.h"

namespace wf {

namespace {

Object* screenException = nullptr;

} // namespace

void SetScreenException(Object* object)
{
    screenException = object;
}

Object* GetScreenException()
{
    return screenException;
}

Object::~Object()
{
    // Cleared here so the global never points at a destroyed object.
    if (screenException == this)
        screenException = nullptr;
}

bool Object::update(float)
{
    return !dead_;
}

void Object::Render(int frameStamp)
{
    // The transform is updated first, so Draw reads this frame's matrices.
    UpdateTransform(frameStamp);
    Draw();
}

void Object::Draw() {}

void Object::Add(Object*) {}

void Object::Insert(Object*, int) {}

void Object::Remove(Object*) {}

void Object::Stop()
{
    paused_ = true;
}

void Object::Go()
{
    paused_ = false;
}

bool Object::UpdateTransform(int)
{
    return false;
}

const CompositeObject* Object::AsCompositeObject() const
{
    return nullptr;
}

CompositeObject* Object::AsCompositeObject()
{
    return nullptr;
}

void Object::SetInstantDraw(bool instantDraw)
{
    instantDraw_ = instantDraw;
}

void Object::OnAddedToParent() {}

void Object::SetZ(int z)
{
    if (z == z_)
        return;
    z_ = z;
    if (parent_) {
        // Only a composite parent has a sort flag to set.
        if (CompositeObject* composite = parent_->AsCompositeObject())
            composite->needsSort_ = true;
    }
}

void Object::AttachTo(Object* parent)
{
    if (parent)
        parent->Add(this);
}

void Object::Detach()
{
    if (parent_)
        parent_->Remove(this);
}

void Object::Destroy()
{
    // The object is marked dead before removal, so update reports false even when the parent's
    // Remove does nothing.
    dead_ = true;
    if (parent_)
        parent_->Remove(this);
}

} // namespace wf

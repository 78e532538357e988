/*
 * Keeps each object's links in a doubly linked list headed at the object's links_; a link being
 * reset is unlinked, then pushed at the head.
 */
#include "framework/ObjectLink.h"

#include "framework/Object.h"

namespace wf {

void ObjectLink::Reset(Object* object)
{
    // Resetting to the same object changes nothing, so a link never enters a list twice.
    if (object == object_)
        return;
    Unlink();
    object_ = object;
    if (!object_)
        return;
    next_ = object_->links_;
    if (next_)
        next_->previous_ = this;
    object_->links_ = this;
}

void ObjectLink::Unlink()
{
    if (!object_)
        return;
    if (previous_)
        previous_->next_ = next_;
    else
        object_->links_ = next_;
    if (next_)
        next_->previous_ = previous_;
    previous_ = nullptr;
    next_ = nullptr;
    object_ = nullptr;
}

} // namespace wf

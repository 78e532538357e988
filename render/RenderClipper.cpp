/*
 * Stores a clip rectangle with an on bit in clipFlags_, changing only that bit so any other flag
 * bits a derived class keeps survive every call.
 */
#include "render/RenderClipper.h"

namespace pr {

void RenderClipper::SetClippingRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    clipX_ = x;
    clipY_ = y;
    clipW_ = w;
    clipH_ = h;
    clipFlags_ |= kClippingOn;
}

void RenderClipper::ResetClippingRect()
{
    clipFlags_ &= ~kClippingOn;
}

void RenderClipper::AssignClippingRect(const RenderClipper* other)
{
    if (!other)
        return;
    clipFlags_ = (clipFlags_ & ~kClippingOn) | (other->clipFlags_ & kClippingOn);
    clipX_ = other->clipX_;
    clipY_ = other->clipY_;
    clipW_ = other->clipW_;
    clipH_ = other->clipH_;
}

} // namespace pr

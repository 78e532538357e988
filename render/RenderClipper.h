#pragma once

#include "foundation/Rect.h"

#include <cstdint>

namespace pr {

// A clip rectangle that widgets and composition sequences carry as a second
// base. The rectangle is in logical screen pixels, as elements are placed; it
// does not move with its owner. Owners that draw clipped call
// RenderContext::SetClipRect with it before drawing their content and
// RenderContext::ResetClipRect after, when clipping is on.
class RenderClipper {
public:
    // Bit 0 of the flags: clipping on.
    static constexpr uint32_t kClippingOn = 0x1;

    RenderClipper() = default;
    virtual ~RenderClipper() = default;

    // Stores the rectangle and switches clipping on.
    void SetClippingRect(int32_t x, int32_t y, int32_t w, int32_t h);
    // Switches clipping off; the rectangle stays.
    void ResetClippingRect();
    // Copies the other clipper's on/off bit and rectangle (also when its
    // clipping is off); nothing happens for null.
    void AssignClippingRect(const RenderClipper* other);

    bool IsClipping() const { return (clipFlags_ & kClippingOn) != 0; }
    uint32_t GetClippingFlags() const { return clipFlags_; }
    ph::Rect_t<int32_t> GetClippingRect() const
    {
        return ph::Rect_t<int32_t>(clipX_, clipY_, clipW_, clipH_);
    }

protected:
    uint32_t clipFlags_ = 0;
    int32_t clipX_ = 0;
    int32_t clipY_ = 0;
    int32_t clipW_ = 0;
    int32_t clipH_ = 0;
};

} // namespace pr

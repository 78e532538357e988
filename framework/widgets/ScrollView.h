#pragma once

#include "foundation/Pointer.h"
#include "framework/widgets/GUIControl.h"

#include <cstdint>

namespace wf {

// A viewport over one content control that scrolls it vertically in steps.
// The scroll position lives in the content's control rectangle: its top is
// the view's top minus the offset. While the content is larger than the
// view it is clipped to the view's rectangle; while it fits, it sits at
// offset 0.
class ScrollView : public GUIControl {
public:
    enum : uint32_t {
        kContentWider = 0x1,
        kContentTaller = 0x2,
    };

    ScrollView();
    ~ScrollView() override;

    bool update(float dt) override;
    // The whole subtree inside the clip rectangle while clipping is on.
    void Render(int frameStamp) override;

    GUIControl* GetContentView() const { return content_.Get(); }
    // The old content leaves this view, the new one leaves its parent and
    // becomes this view's child. Null only removes the old one.
    void SetContentView(GUIControl* content);

    float GetScrollStep() const { return scrollStep_; }
    void SetScrollStep(float step) { scrollStep_ = step; }

    // The offset becomes the largest multiple of the step not above the
    // position, kept between 0 and the content's overhang (0 while the
    // content fits). A step of 0 scrolls to the position itself.
    void ScrollTo(float position);

    uint32_t GetOverflowFlags() const { return overflowFlags_; }

    // Clips the content to the view while it overflows; content that fits
    // goes back to offset 0.
    void UpdateClipping();

private:
    uint32_t overflowFlags_ = 0;
    ph::Pointer<GUIControl> content_;
    float scrollStep_ = 1.0f;
};

} // namespace wf

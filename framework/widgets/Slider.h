#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "foundation/Vector.h"
#include "framework/MouseTracking.h"
#include "framework/widgets/ProgressBar.h"

#include <cstdint>

namespace wf {

// A progress bar with a knob that the mouse drags along the track (the
// rectangle's length less the knob size). A press on the enabled slider
// starts the application's mouse tracking; every move sets the value, and
// the action runs at the end of the drag, or on every move as well when
// the slider is continuous.
class Slider : public ProgressBar {
public:
    enum : uint32_t {
        kHorizontal = 0x1,
        kContinuous = 0x2,
        kDragging = 0x4,
    };

    Slider();
    ~Slider() override;

    void Draw() override;
    bool MouseDown(InputEvent* event) override;

    int GetKnobSize() const { return knobSize_; }
    void SetKnobSize(int size) { knobSize_ = size; }
    bool IsContinuous() const { return (sliderFlags_ & kContinuous) != 0; }
    void SetContinuous(bool continuous) { SetSliderFlag(kContinuous, continuous); }
    bool IsHorizontal() const { return (sliderFlags_ & kHorizontal) != 0; }
    void SetHorizontal(bool horizontal) { SetSliderFlag(kHorizontal, horizontal); }
    bool IsDragging() const { return (sliderFlags_ & kDragging) != 0; }
    float GetValueAtDragStart() const { return valueAtDragStart_; }

    // The slider's own background, drawn under the bar.
    void SetBackgroundTexture(const ph::string& textureName);
    pr::Animation* GetSliderBackgroundTexture() const { return sliderBackground_.Get(); }
    pr::Animation* GetKnobTexture() const { return knobTexture_.Get(); }
    void SetKnobTexture(const ph::string& textureName);
    void SetKnobTexture(pr::Animation* animation);

    // The knob's centre on screen for the current value.
    ph::Vector<float> KnobPosition() const;

    void BeginDrag();
    // The value for the mouse at (x, y); a track of no length keeps it.
    void OnDragMove(ph::Vector<float> point);
    void OnDragEnd(ph::Vector<float> point);

private:
    void SetSliderFlag(uint32_t bit, bool on)
    {
        sliderFlags_ = on ? (sliderFlags_ | bit) : (sliderFlags_ & ~bit);
    }
    // Restarts the action sound and runs the action, when enabled.
    void Act();

    uint32_t sliderFlags_ = kHorizontal;
    float valueAtDragStart_ = 0.0f;
    int32_t knobSize_ = 0;
    ph::Pointer<pr::Animation> sliderBackground_;
    ph::Pointer<pr::Animation> knobTexture_;
    // The drag's handlers hold no reference to the slider: a drag still
    // running ends with it, without the action.
    MouseTracking drag_;
};

} // namespace wf

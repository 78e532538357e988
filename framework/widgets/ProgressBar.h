#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/widgets/GUIControl.h"

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// A bar that fills a share (the value, 0 to 1) of its rectangle: the
// progress image is stretched over the filled part, less the margins, and
// the background image over the whole rectangle, on top of it.
class ProgressBar : public GUIControl {
public:
    ProgressBar();
    ~ProgressBar() override;

    void Draw() override;

    float GetValue() const { return value_; }
    // Clamped to [0, 1]; NaN keeps the value.
    void SetValue(float value);
    void SetProgress(float value) { SetValue(value); }

    // The total height / width taken off the progress image, half on each
    // side.
    float GetVerticalMargin() const { return verticalMargin_; }
    void SetVerticalMargin(float margin) { verticalMargin_ = margin; }
    float GetHorizontalMargin() const { return horizontalMargin_; }
    void SetHorizontalMargin(float margin) { horizontalMargin_ = margin; }

    void SetBackgroundTexture(const ph::string& textureName);
    void SetProgressTexture(const ph::string& textureName);
    pr::Animation* GetBackgroundTexture() const { return background_.Get(); }
    pr::Animation* GetProgressTexture() const { return progress_.Get(); }

protected:
    // The progress and background images, without the clip rectangle.
    void DrawBar();

    float value_ = 0.0f;
    float verticalMargin_ = 0.0f;
    float horizontalMargin_ = 0.0f;
    ph::Pointer<pr::Animation> background_;
    ph::Pointer<pr::Animation> progress_;
};

} // namespace wf

#pragma once

#include "foundation/Pointer.h"
#include "foundation/Vector.h"
#include "framework/widgets/GUIControl.h"

namespace pr {
class Animation;
} // namespace pr

namespace wf {

class TextField;

enum ButtonMode {
    // The texture's whole image is the button.
    kButtonModeSingleImage = 0,
    // Four frames stacked top to bottom: normal, hovered, pressed, disabled.
    kButtonModeFourStates = 1,
};

// A textured push button whose frame follows the control state, with a
// title and a hint text field as children (the hint shows only while the
// enabled button is hovered). It is hit where its texture is not
// transparent; without a texture it draws nothing and is never hit.
class Button : public GUIControl {
public:
    // A non-empty texture name loads it and sets four-state mode.
    Button(const ph::string& name, const ph::string& textureName);
    ~Button() override;

    bool update(float dt) override;
    void Draw() override;
    bool UpdateTransform(int frameStamp) override;
    bool HitTest(float x, float y) override;

    pr::Animation* GetTexture() const { return texture_.Get(); }
    // A new animation on the named texture (whole image); the mode's frames
    // apply at the next change of mode.
    void SetTexture(const ph::string& textureName);
    void SetTexture(pr::Animation* animation);

    int GetMode() const { return mode_; }
    // Lays the texture out for the mode (0 or 1); other values are stored
    // and leave the texture as it is.
    void SetMode(int mode);

    ph::string GetTitle() const;
    void SetTitle(const ph::string& title);
    TextField* GetCaption() const { return title_.Get(); }
    TextField* GetHint() const { return hint_.Get(); }

private:
    int32_t mode_ = kButtonModeSingleImage;
    // Each holds a reference besides the child list's.
    ph::Pointer<TextField> title_;
    ph::Pointer<TextField> hint_;
    ph::Pointer<pr::Animation> texture_;
    ph::Vector<float> corners_[4];
};

} // namespace wf

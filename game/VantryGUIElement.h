#pragma once

#include "framework/GUIElement.h"

// The common base of the game's own widgets: a GUI element that can be
// suspended, which makes a label let every click through to what lies
// behind it. (Listening GUI effects join when the game's events exist.)
class VantryGUIElement : public wf::GUIElement {
public:
    VantryGUIElement() = default;
    ~VantryGUIElement() override = default;

    // False while suspended; otherwise inside the screen rectangle.
    bool HitTest(float x, float y) override;

    bool IsSuspended() const { return suspended_; }
    void SetSuspended(bool suspended) { suspended_ = suspended; }

private:
    bool suspended_ = false;
};

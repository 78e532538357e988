#pragma once

#include "framework/GUIElement.h"

#include <cstdint>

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

    // ((a * 256 + r) * 256 + g) * 256 + b in unsigned arithmetic: a
    // component above 255 carries into the next channel, a negative one
    // wraps, and nothing overflows.
    static uint32_t ComposeColor(int a, int r, int g, int b);
    // The colour with its alpha byte multiplied by opacity (0..1), truncated.
    static uint32_t ScaleAlpha(uint32_t color, float opacity);

private:
    bool suspended_ = false;
};

#pragma once

#include "foundation/String.h"
#include "framework/GUIElement.h"
#include "game/events/EventDispatcher.h"

#include <cstdint>

// The common base of the game's own widgets: a GUI element that is also an
// event dispatcher, so that GUI effects can listen on it, and that can be
// suspended, which makes a label let every click through to what lies
// behind it.
class VantryGUIElement : public wf::GUIElement, public gf::EventDispatcher {
public:
    static constexpr const char* kDetachEvent = "NodeEvent.Detach";

    VantryGUIElement() = default;
    ~VantryGUIElement() override = default;

    // False while suspended; otherwise inside the screen rectangle.
    bool HitTest(float x, float y) override;

    bool IsSuspended() const { return suspended_; }
    void SetSuspended(bool suspended) { suspended_ = suspended; }

    // The effect (a GUIEffect; the script binding accepts nothing else) runs
    // on this widget whenever it dispatches an event of that type.
    void SetEffect(const ph::string& eventType, gf::EventListener* effect);
    // Announces the removal with a "NodeEvent.Detach" event. Without a
    // listener for it the widget is destroyed at once; otherwise an effect
    // registered for it removes the widget when it finishes.
    virtual void DetachWithEvent();

    // ((a * 256 + r) * 256 + g) * 256 + b in unsigned arithmetic: a
    // component above 255 carries into the next channel, a negative one
    // wraps, and nothing overflows.
    static uint32_t ComposeColor(int a, int r, int g, int b);
    // The colour with its alpha byte multiplied by opacity (0..1), truncated.
    static uint32_t ScaleAlpha(uint32_t color, float opacity);

private:
    bool suspended_ = false;
};

#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/script/InvocationArg.h"

#include <cstdint>

namespace gf {
class Event;
} // namespace gf

class GUIEffectInstance;
class VantryGUIElement;
struct GUIEffectRunSettings;

// A reusable animation for the game's widgets. Registered as a listener on a
// widget (VantryGUIElement::SetEffect), it starts a new run (an instance) on
// that widget each time the widget dispatches the event; the process-wide
// effects manager advances the runs every frame until they finish. One
// effect may run on several widgets at once.
class GUIEffect : public wf::InvocationArg<gf::Event*> {
public:
    GUIEffect(float duration, int repeatCount, bool looped);
    ~GUIEffect() override;

    // Starts a run on the event's origin when that is a game widget; other
    // origins are ignored.
    void Invoke(gf::Event* event) override;
    // Starts a run on the target, triggered by an event of that type. A run
    // of this effect still going on the same widget ends first (the widget
    // back as it was before it), so runs never stack on one widget.
    void Trigger(VantryGUIElement* target, const ph::string& eventType);

    // A new run, not yet started, holding a reference to this effect.
    virtual ph::Pointer<GUIEffectInstance> CreateInstance() = 0;

    bool IsSuspendTarget() const { return suspendTarget_; }
    float GetDuration() const { return duration_; }
    int GetRepeatCount() const { return repeatCount_; }
    bool IsLooped() const { return looped_; }
    int32_t GetId() const { return id_; }
    // The type of the event that triggered the latest run.
    const ph::string& GetTriggerEvent() const { return triggerEvent_; }

protected:
    // This effect's settings for a new run, which keeps the effect alive.
    GUIEffectRunSettings RunSettings();

private:
    bool suspendTarget_ = false;
    float duration_;
    int32_t repeatCount_;
    bool looped_;
    int32_t id_;
    ph::string triggerEvent_;
};

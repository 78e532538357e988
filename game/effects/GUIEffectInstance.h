#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"

#include <cstdint>

class VantryGUIElement;

// What a run takes from the effect that makes it. The run keeps the effect
// alive without calling it: the effect knows its runs, not the other way.
struct GUIEffectRunSettings {
    ph::Pointer<ph::RefCounter> effect;
    int32_t effectId = 0;
    float duration = 0.0f;
    int32_t repeatCount = 0;
    bool looped = false;
    bool suspendsTarget = false;
};

// One run of an effect on one widget: cycles of the effect's duration, as
// many as its repeat count or forever when looped. Start begins the first
// cycle; Finish ends the run, and a run triggered by the widget's detach
// event then removes the widget. Destroying a running instance finishes it.
class GUIEffectInstance : public ph::RefCounter {
public:
    explicit GUIEffectInstance(const GUIEffectRunSettings& settings);
    ~GUIEffectInstance() override;

    // Puts the target back as it was when the run began.
    virtual void Reset() = 0;
    // Advances the run by dt seconds.
    virtual void Update(float dt) = 0;
    // Takes the target; false refuses it (the run is then dropped).
    virtual bool SetTarget(VantryGUIElement* target) = 0;

    void Start();
    void Finish();

    bool IsRunning() const { return running_; }
    // Started once and no longer running.
    bool IsFinished() const { return cycle_ > 0 && !running_; }
    int GetCycle() const { return cycle_; }
    float GetElapsed() const { return elapsed_; }
    int32_t GetEffectId() const { return effectId_; }
    VantryGUIElement* GetTarget() const { return target_.Get(); }
    // Nothing but this run holds the target any more.
    bool IsSoleHolderOfTarget() const;

    // The type of the event that triggered this run; kept per run, since one
    // effect may be triggered by several event types on several widgets.
    void SetTriggerEvent(const ph::string& type) { triggerEvent_ = type; }
    const ph::string& GetTriggerEvent() const { return triggerEvent_; }

protected:
    void HoldTarget(VantryGUIElement* target);

    float duration_;
    float elapsed_ = 0.0f;
    bool looped_;
    int32_t repeatCount_;
    int32_t cycle_ = 0;
    bool suspendsTarget_;
    bool running_ = false;
    ph::Pointer<VantryGUIElement> target_;
    ph::Pointer<ph::RefCounter> effect_;
    int32_t effectId_;
    ph::string triggerEvent_;
};

#pragma once

#include "foundation/Vector.h"
#include "game/effects/GUIEffectInstance.h"

// One pulse run: writes the target's absolute scale every update, around the
// scale the target had when the run took it.
class PulsatingEffectInstance : public GUIEffectInstance {
public:
    PulsatingEffectInstance(const GUIEffectRunSettings& settings, float amplitude, bool fading);
    ~PulsatingEffectInstance() override;

    void Reset() override;
    // A step that reaches the end of a cycle starts the next one (or
    // finishes) at once; the time beyond the end is not carried over.
    void Update(float dt) override;
    bool SetTarget(VantryGUIElement* target) override;

    ph::Vector<float> GetBaseScale() const { return baseScale_; }
    // The amplitude of the current cycle.
    float CurrentAmplitude() const;

private:
    ph::Vector<float> baseScale_{1.0f, 1.0f};
    float amplitude_;
    bool fading_;
};

#pragma once

#include "game/effects/GUIEffect.h"

// Makes the widget's scale swell and shrink along one sine period per cycle:
// base x (1 + amplitude) at a quarter, base at half, base x (1 - amplitude)
// at three quarters, base at the end. With fading (the default), cycle n of
// N runs at amplitude x (N - n + 1) / N; looped runs never fade.
class PulsatingEffect : public GUIEffect {
public:
    PulsatingEffect(float amplitude, float duration, int repeatCount, bool looped);
    ~PulsatingEffect() override;

    ph::Pointer<GUIEffectInstance> CreateInstance() override;

    float GetAmplitude() const { return amplitude_; }
    void SetFading(bool fading) { fading_ = fading; }
    bool IsFading() const { return fading_; }

private:
    float amplitude_;
    bool fading_ = true;
};

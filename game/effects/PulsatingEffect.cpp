#include "game/effects/PulsatingEffect.h"

#include "game/effects/PulsatingEffectInstance.h"

PulsatingEffect::PulsatingEffect(float amplitude, float duration, int repeatCount, bool looped)
    : GUIEffect(duration, repeatCount, looped), amplitude_(amplitude)
{
}

PulsatingEffect::~PulsatingEffect() = default;

GUIEffectInstance* PulsatingEffect::CreateInstance()
{
    return new PulsatingEffectInstance(this, amplitude_, fading_);
}

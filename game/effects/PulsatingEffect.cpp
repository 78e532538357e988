/*
 * Builds pulse runs. Each run copies the amplitude and the fading flag as they stand when it is
 * made, so a later SetFading affects only later runs.
 */
#include "game/effects/PulsatingEffect.h"

#include "game/effects/PulsatingEffectInstance.h"

PulsatingEffect::PulsatingEffect(float amplitude, float duration, int repeatCount, bool looped)
    : GUIEffect(duration, repeatCount, looped), amplitude_(amplitude)
{
}

PulsatingEffect::~PulsatingEffect() = default;

ph::Pointer<GUIEffectInstance> PulsatingEffect::CreateInstance()
{
    return ph::AdoptReference<GUIEffectInstance>(
        new PulsatingEffectInstance(RunSettings(), amplitude_, fading_));
}

#include "game/effects/PulsatingEffectInstance.h"

#include "game/widgets/VantryGUIElement.h"

#include <cmath>

PulsatingEffectInstance::PulsatingEffectInstance(const GUIEffectRunSettings& settings,
                                                 float amplitude, bool fading)
    : GUIEffectInstance(settings), amplitude_(amplitude), fading_(fading)
{
}

PulsatingEffectInstance::~PulsatingEffectInstance() = default;

bool PulsatingEffectInstance::SetTarget(VantryGUIElement* target)
{
    if (!target)
        return false;
    HoldTarget(target);
    baseScale_ = target->GetScaleVector();
    return true;
}

void PulsatingEffectInstance::Reset()
{
    if (target_)
        target_->SetScale(baseScale_);
}

float PulsatingEffectInstance::CurrentAmplitude() const
{
    // Without a positive repeat count there is nothing to fade over: the one
    // cycle runs at the full amplitude.
    if (looped_ || !fading_ || repeatCount_ <= 0)
        return amplitude_;
    return amplitude_ -
           (static_cast<float>(cycle_ - 1) / static_cast<float>(repeatCount_)) * amplitude_;
}

void PulsatingEffectInstance::Update(float dt)
{
    elapsed_ += dt;
    // Written so that a NaN duration ends the cycle too.
    if (!(elapsed_ < duration_)) {
        if (looped_ || repeatCount_ - cycle_ > 0) {
            Reset();
            ++cycle_;
            elapsed_ = 0.0f;
        } else {
            Finish();
        }
    }
    // A cycle without length stays at the base scale instead of dividing by
    // zero.
    const float phase = duration_ > 0.0f ? elapsed_ / duration_ : 0.0f;
    const float k = std::sin(phase * 3.1415927f * 2.0f) * CurrentAmplitude() + 1.0f;
    if (target_)
        target_->SetScaleXY(baseScale_.x * k, baseScale_.y * k);
}

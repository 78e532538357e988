#include "game/effects/PulsatingEffectInstance.h"

#include "game/widgets/VantryGUIElement.h"

#include <cmath>
#include <cstdint>
#include <limits>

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
        // Compared, not subtracted: a script's repeat count may be any
        // 32-bit value, down to the lowest.
        if (looped_ || cycle_ < repeatCount_) {
            Reset();
            // A loop of cycles without length starts one every frame and may
            // run for weeks; it stops counting at the largest count, which
            // only fading (never a loop's) reads.
            if (cycle_ < std::numeric_limits<int32_t>::max())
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

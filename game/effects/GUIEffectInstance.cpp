/*
 * Holds a run's shared lifecycle. The constructor copies the effect's settings, including a
 * counted reference to the effect. Start resets the target through the subclass's Reset and opens
 * a cycle. Finish releases a target it suspended and, for a detach-triggered run, destroys the
 * widget.
 */
#include "game/effects/GUIEffectInstance.h"

#include "foundation/Log.h"
#include "game/widgets/VantryGUIElement.h"

GUIEffectInstance::GUIEffectInstance(const GUIEffectRunSettings& settings)
    : duration_(settings.duration), looped_(settings.looped),
      repeatCount_(settings.repeatCount), suspendsTarget_(settings.suspendsTarget),
      effect_(settings.effect), effectId_(settings.effectId)
{
}

GUIEffectInstance::~GUIEffectInstance()
{
    // A run cut short still gives the widget back, and a detach still
    // removes it.
    if (running_)
        Finish();
}

bool GUIEffectInstance::IsSoleHolderOfTarget() const
{
    return target_ && target_->GetRefCount() == 1;
}

void GUIEffectInstance::HoldTarget(VantryGUIElement* target)
{
    target_ = target;
}

void GUIEffectInstance::Start()
{
    Reset();
    elapsed_ = 0.0f;
    // Counting the first cycle here is what makes IsFinished true once Finish follows; a run never
    // started stays at cycle 0.
    ++cycle_;
    if (suspendsTarget_ && target_ && !target_->IsSuspended())
        target_->SetSuspended(true);
    PH_LOG(ph::kLogTrace) << "Effect started";
    running_ = true;
}

void GUIEffectInstance::Finish()
{
    if (suspendsTarget_ && target_ && target_->IsSuspended())
        target_->SetSuspended(false);
    elapsed_ = duration_;
    running_ = false;
    if (triggerEvent_ == VantryGUIElement::kDetachEvent && target_)
        target_->Destroy();
    PH_LOG(ph::kLogTrace) << "Effect finished";
}

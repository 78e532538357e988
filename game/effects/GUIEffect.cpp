#include "game/effects/GUIEffect.h"

#include "foundation/Log.h"
#include "game/effects/CGUIEffectsManager.h"
#include "game/effects/GUIEffectInstance.h"
#include "game/events/Event.h"
#include "game/widgets/VantryGUIElement.h"

#include <cstdint>
#include <iomanip>

namespace {

// Ids key the effects in the manager; unsigned, so that the count wraps
// instead of overflowing.
int32_t NextEffectId()
{
    static uint32_t next = 0;
    return static_cast<int32_t>(next++);
}

} // namespace

GUIEffect::GUIEffect(float duration, int repeatCount, bool looped)
    : duration_(duration), repeatCount_(repeatCount), looped_(looped), id_(NextEffectId())
{
    PH_LOG(ph::kLogTrace) << "+++++ GUIEffect[0x" << std::hex << std::uppercase << std::setw(8)
                          << std::setfill('0') << reinterpret_cast<uintptr_t>(this)
                          << "] created id: " << id_;
}

GUIEffect::~GUIEffect()
{
    PH_LOG(ph::kLogTrace) << "----- GUIEffect[0x" << std::hex << std::uppercase << std::setw(8)
                          << std::setfill('0') << reinterpret_cast<uintptr_t>(this)
                          << "] deleted id: " << id_;
}

GUIEffectRunSettings GUIEffect::RunSettings()
{
    GUIEffectRunSettings settings;
    settings.effect = this;
    settings.effectId = id_;
    settings.duration = duration_;
    settings.repeatCount = repeatCount_;
    settings.looped = looped_;
    settings.suspendsTarget = suspendTarget_;
    return settings;
}

void GUIEffect::Invoke(gf::Event* event)
{
    if (!event)
        return;
    // Game objects and tasks dispatch events too; only widgets have effects.
    auto* target = dynamic_cast<VantryGUIElement*>(event->GetOrigin());
    if (!target)
        return;
    Trigger(target, event->GetType());
}

void GUIEffect::Trigger(VantryGUIElement* target, const ph::string& eventType)
{
    if (!target)
        return;
    const ph::Pointer<GUIEffectInstance> instance = CreateInstance();
    if (!instance)
        return;
    CGUIEffectsManager* manager = CGUIEffectsManager::Instance();
    // Before the new run looks at the widget, so that it starts from the
    // widget as it was before the earlier run.
    manager->FinishRunsOn(id_, target);
    if (!instance->SetTarget(target))
        return;
    triggerEvent_ = eventType;
    instance->SetTriggerEvent(eventType);
    manager->AddInstance(id_, instance.Get());
    instance->Start();
}

#include "game/effects/CGUIEffectsManager.h"

#include "foundation/AutoreleasePool.h"
#include "game/effects/GUIEffectInstance.h"

#include <utility>

namespace {

// Released at exit with the other process-wide services (after the
// application has emptied it).
ph::Pointer<CGUIEffectsManager>& Slot()
{
    static ph::Pointer<CGUIEffectsManager> manager;
    return manager;
}

} // namespace

CGUIEffectsManager::CGUIEffectsManager()
{
    SetName("GUIEffectsManager");
}

CGUIEffectsManager::~CGUIEffectsManager()
{
    Clear();
}

CGUIEffectsManager* CGUIEffectsManager::Instance()
{
    ph::Pointer<CGUIEffectsManager>& manager = Slot();
    if (!manager)
        manager = ph::AdoptReference(new CGUIEffectsManager);
    return manager.Get();
}

CGUIEffectsManager* CGUIEffectsManager::InstanceIfCreated()
{
    return Slot().Get();
}

void CGUIEffectsManager::AddInstance(int32_t effectId, GUIEffectInstance* instance)
{
    if (!instance)
        return;
    instances_.emplace_back(instance);
    latest_[effectId] = instance;
}

void CGUIEffectsManager::FinishRunsOn(int32_t effectId, const VantryGUIElement* target)
{
    for (size_t i = 0; i < instances_.size(); ++i) {
        const ph::Pointer<GUIEffectInstance> instance = instances_[i];
        if (instance->IsRunning() && instance->GetTarget() == target &&
            instance->GetEffectId() == effectId) {
            instance->Reset();
            instance->Finish();
        }
    }
}

bool CGUIEffectsManager::update(float dt)
{
    // By index, re-reading the size: a run started meanwhile is listed at
    // the end and advanced in this pass too.
    for (size_t i = 0; i < instances_.size(); ++i) {
        GUIEffectInstance* instance = instances_[i].Get();
        if (!instance->IsRunning())
            continue;
        // A widget that only its run still holds has left the scene for
        // good: a looped run would otherwise keep it, and itself, forever.
        if (instance->IsSoleHolderOfTarget())
            instance->Finish();
        else
            instance->Update(dt);
    }
    DropFinished();
    return true;
}

void CGUIEffectsManager::DropFinished()
{
    size_t kept = 0;
    for (size_t i = 0; i < instances_.size(); ++i) {
        if (!instances_[i]->IsFinished()) {
            if (kept != i)
                std::swap(instances_[kept], instances_[i]);
            ++kept;
            continue;
        }
        const auto latest = latest_.find(instances_[i]->GetEffectId());
        if (latest != latest_.end() && latest->second == instances_[i])
            latest_.erase(latest);
    }
    // The finished runs are now at the end. Releasing one may release its
    // widget; that happens here, after the walk.
    instances_.resize(kept);
}

void CGUIEffectsManager::Clear()
{
    // Taken out first: whatever the runs do on the way out finds an empty
    // manager. A detaching run removes its widget, whose parent hands it to
    // a pool.
    if (instances_.empty() && latest_.empty())
        return;
    ph::AutoreleasePool pool;
    std::vector<ph::Pointer<GUIEffectInstance>> instances;
    instances.swap(instances_);
    std::map<int32_t, ph::Pointer<GUIEffectInstance>> latest;
    latest.swap(latest_);
    latest.clear();
    instances.clear();
}

GUIEffectInstance* CGUIEffectsManager::GetInstance(size_t index) const
{
    return index < instances_.size() ? instances_[index].Get() : nullptr;
}

GUIEffectInstance* CGUIEffectsManager::FindLatest(int32_t effectId) const
{
    const auto latest = latest_.find(effectId);
    return latest != latest_.end() ? latest->second.Get() : nullptr;
}

#pragma once

#include "foundation/Pointer.h"
#include "framework/Element.h"

#include <cstdint>
#include <map>
#include <vector>

class GUIEffectInstance;
class VantryGUIElement;

// The one process-wide list of running effect runs, outside the scene tree.
// The application advances it once a frame with the frame's time step and
// empties it when it ends, while the scripts and the renderer still exist.
// A run that finishes is dropped at the end of the update in which it
// finished.
class CGUIEffectsManager : public wf::Element {
public:
    CGUIEffectsManager();
    ~CGUIEffectsManager() override;

    // The manager, created on first use.
    static CGUIEffectsManager* Instance();
    // The manager when it was created, else null (for callers that must not
    // create it).
    static CGUIEffectsManager* InstanceIfCreated();

    // Lists the run and records it as the latest run of the effect; both
    // hold references of their own.
    void AddInstance(int32_t effectId, GUIEffectInstance* instance);
    // Ends the running runs of the effect on the target: each puts its
    // target back (Reset), then finishes.
    void FinishRunsOn(int32_t effectId, const VantryGUIElement* target);
    // Advances every running run in the order they were added, then drops
    // those that finished. A run whose widget nobody else holds any more
    // finishes instead. Always true: the manager never ends.
    bool update(float dt) override;
    // Drops every run; a run still going is finished on the way out.
    void Clear();

    size_t GetInstanceCount() const { return instances_.size(); }
    GUIEffectInstance* GetInstance(size_t index) const;
    // The latest run of the effect still listed, or null.
    GUIEffectInstance* FindLatest(int32_t effectId) const;

private:
    void DropFinished();

    std::vector<ph::Pointer<GUIEffectInstance>> instances_;
    std::map<int32_t, ph::Pointer<GUIEffectInstance>> latest_;
};

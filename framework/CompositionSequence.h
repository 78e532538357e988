#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/CompositionElement.h"
#include "framework/script/InvocationArg.h"
#include "render/RenderClipper.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace wf {

// A composition element that plays its composition-element children on one
// clock: a duration, a speed, an optional start delay, cyclic replay,
// pausing, an end action and, by default, removal of itself at the end. It
// can clip its subtree to a rectangle and tint its sprite children with one
// blend colour.
//
// A new sequence is paused at the object level: its parent does not update
// it until Play. Pause and Resume freeze its clock without touching that
// pause.
class CompositionSequence : public CompositionElement, public pr::RenderClipper {
public:
    enum : uint32_t {
        kSpeedSet = 0x01,
        kHasDuration = 0x02,
        kCyclic = 0x04,
        kDelayPending = 0x08,
        kDestroysOnEnd = 0x10,
        kPausedByScript = 0x20,
    };

    CompositionSequence();
    ~CompositionSequence() override;

    bool update(float dt) override;
    // Clipped to the clipper's rectangle when clipping is on.
    void Render(int frameStamp) override;
    // Also tints every sprite-element child (and through nested sequences
    // their children).
    void SetBlendColor(uint32_t color) override;
    void Rewind(bool toEnd) override;
    // The effector to `time`; the clock to time minus the effector's
    // lifetime start, wrapped into the duration; the children to that time.
    void Rewind(float time) override;

    void Play();
    void PlayAt(float delay);
    void Pause() { flags_ |= kPausedByScript; }
    // Undoes Pause; without one, the same as Play.
    void Resume();
    bool IsPaused() const { return (flags_ & kPausedByScript) != 0; }

    void SetDuration(float duration);
    float GetDuration() const { return duration_; }
    // No duration: the sequence never ends by itself.
    void SetZeroDuration();
    void SetSpeed(float speed);
    float GetSpeed() const { return speed_; }
    void SetCyclic(bool cyclic) { SetFlag(kCyclic, cyclic); }
    bool IsCyclic() const { return (flags_ & kCyclic) != 0; }
    void SetDestroysOnEnd(bool destroys) { SetFlag(kDestroysOnEnd, destroys); }
    bool DestroysOnEnd() const { return (flags_ & kDestroysOnEnd) != 0; }
    float GetCurrentTime() const { return currentTime_; }
    uint32_t GetFlags() const { return flags_; }

    // Rewind on every direct child that is a composition element.
    void RewindChildren(bool toEnd);
    void RewindChildren(float time);

    // Called with the sequence when a run ends; kept across runs.
    void SetEndAction(const ph::Pointer<InvocationArg<CompositionSequence*>>& action)
    {
        endAction_ = action;
    }
    void ClearEndAction() { endAction_.Reset(); }

    void AddElement(CompositionElement* element) { Add(element); }
    // Searches the whole subtree; null when the object found is no element.
    Element* GetElementByName(const ph::string& name) const;

    // Records that the element named first is to be linked to the one named
    // second; both must be direct children when the pairs are resolved.
    void RegisterParentInfo(const ph::string& elementName, const ph::string& parentName);
    // Links every recorded pair found among the direct children, then
    // forgets all pairs.
    void ResolveParentInformation();

private:
    void SetFlag(uint32_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    // Stretches the children's effectors to the duration, when one is set.
    void PrepareChildren();
    void InvokeEndAction();
    template <class Visit>
    void ForEachCompositionChild(Visit visit);

    uint32_t flags_ = kDestroysOnEnd;
    std::vector<std::pair<ph::string, ph::string>> parentInfo_;
    float duration_ = 1.0f;
    float currentTime_ = 0.0f;
    float speed_ = 1.0f;
    float startDelay_ = 0.0f;
    ph::Pointer<InvocationArg<CompositionSequence*>> endAction_;
};

} // namespace wf

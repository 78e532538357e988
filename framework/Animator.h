#pragma once

#include "framework/AnimationTrace.h"
#include "framework/AnimationTraceID.h"
#include "framework/Object.h"

#include <cstdint>

namespace wf {

class Element;

// A keyframe player that animates the element it is a child of. Seven traces
// (AnimationTraceID) hold (time, value) keys; the animator interpolates them
// and writes the values through the element's setters, so every change goes
// through the element's change notifications.
//
// A new animator is paused and invisible: its parent neither updates nor
// draws it until Play. It plays forward or backward, once, looping or
// ping-pong, optionally after a start delay, stepping at most at a given
// frame rate, and can show its parent only within a lifetime window.
//
// Everything that plays or writes does nothing while the animator has no
// parent; the setters follow the parent (bound when added to an element,
// dropped when the animator is no longer that element's child), so under
// a plain composite only the lifetime window acts.
class Animator : public Object {
public:
    enum Mode : int32_t {
        kReverse = 0x1,
        kLoop = 0x4,
        kPingPong = 0x8,
    };

    Animator();
    ~Animator() override;

    bool update(float dt) override;
    // Binds the setters to the new parent when it is an element.
    void OnAddedToParent() override;

    // Ids outside 1..7 are refused with a log line.
    void SetKey(int32_t id, float time, float value);
    void reserve(int32_t id, uint32_t count);
    void EraseAllKeys();
    void Shift(float dt);

    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetMode() const { return mode_; }
    void SetAnimationTime(float t) { totalTime_ = t; }
    float GetAnimationTime() const { return totalTime_; }
    // 0 or less (or not a number) removes the limit: a step at every update.
    void setFPS(float fps);
    // Shows the parent only while from <= current time <= to.
    void SetLifeTime(float from, float to);
    bool HasLifeTime() const { return (state_ & kLifeTimeSet) != 0; }
    float GetLifeTimeFrom() const { return lifeFrom_; }
    float GetLifeTimeTo() const { return lifeTo_; }

    // Sorts changed traces, goes to the start (the end when reversed) and
    // unpauses. Nothing without a parent.
    void Play();
    void PlayAt(float delay);
    // Apply the first / last values and pause there.
    void SetToStart();
    void SetToFinish();
    // Jumps to a time (wrapped when looping or ping-ponging); the paused
    // state stays as it is.
    void Seek(float time);

    float GetCurrentTime() const { return currentTime_; }
    const AnimationTrace& GetTrace(AnimationTraceID id) const { return traces_[id - 1]; }

private:
    enum : uint32_t {
        kDelayPending = 0x1,
        kLifeTimeSet = 0x2,
    };

    // Has this animator a parent? Setters made for an element that is no
    // longer the parent are dropped first, so they never reach an element
    // that may be gone.
    bool CheckParent();
    void UnbindSetters();
    // The element values are written to: the bound element while it is
    // still the parent, else null.
    Element* WriteTarget() const;
    // Evaluates trace `index` at t and writes the value through its setter.
    void Apply(int32_t index, float t);
    // The same as the trace's own HasKeys, without reaching into the trace:
    // the frame's walk then touches only the traces that animate.
    bool HasKeys(int32_t index) const { return (keyedTraces_ >> index) & 1u; }
    void Advance(float dt);
    void ApplyAll(float t);
    void ApplyLifeTime();

    uint32_t state_ = 0;
    float totalTime_ = 0.0f;
    float currentTime_ = 0.0f;
    float accumulator_ = 0.0f;
    float frameInterval_ = 0.0f;
    float startDelay_ = 0.0f;
    float lifeFrom_ = 0.0f;
    float lifeTo_ = 0.0f;
    int32_t mode_ = 0;
    // Bit i set when trace i has keys.
    uint32_t keyedTraces_ = 0;
    AnimationTrace traces_[kAnimationTraceCount];
    // Not counted: the element the setters were bound to. Compared with the
    // parent before every write, never dereferenced on its own: the element
    // writes go to is always the live parent.
    const Element* boundTo_ = nullptr;
};

} // namespace wf

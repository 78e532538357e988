/*
 * Plays a composition element whose children are themselves composition elements, and keeps its
 * own time against an optional duration. Play and PlayAt stretch each child's effector to the
 * duration, rewind everything to 0 and start it; PlayAt also makes update wait out a delay first.
 * Each update scales dt by the speed and advances the time. Past the duration, the sequence
 * restarts its children, returns false so its parent drops it, or stops and runs the end action.
 * Parent links between children are recorded by name and applied together later.
 */
#include "framework/CompositionSequence.h"

#include "framework/PeriodicTime.h"
#include "render/Animation.h"
#include "render/RenderContext.h"

#include <algorithm>

namespace wf {

CompositionSequence::CompositionSequence() : CompositionElement(nullptr)
{
    Stop();
}

CompositionSequence::~CompositionSequence() = default;

template <class Visit>
void CompositionSequence::ForEachCompositionChild(Visit visit)
{
    // By index with the size re-read: a rewind may reach code that changes
    // this list.
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        Object* child = GetChildAt(i);
        CompositionElement* element = child ? dynamic_cast<CompositionElement*>(child) : nullptr;
        if (!element)
            continue;
        const ph::Pointer<CompositionElement> hold(element);
        visit(element);
    }
}

void CompositionSequence::PrepareChildren()
{
    if (!(flags_ & kHasDuration))
        return;
    ForEachCompositionChild([this](CompositionElement* element) {
        Animator* effector = element->GetEffector();
        // Raises and never lowers: an effector timed at 2 under a duration of 5 becomes 5, while
        // one timed at 8 stays at 8.
        effector->SetAnimationTime(std::max(effector->GetAnimationTime(), duration_));
    });
}

void CompositionSequence::Play()
{
    PrepareChildren();
    Rewind(0.0f);
    Go();
}

void CompositionSequence::PlayAt(float delay)
{
    flags_ |= kDelayPending;
    startDelay_ = delay;
    PrepareChildren();
    Rewind(0.0f);
    Go();
}

void CompositionSequence::Resume()
{
    // A script pause is lifted without moving the time; in any other case the sequence restarts
    // from 0.
    if (flags_ & kPausedByScript) {
        flags_ &= ~kPausedByScript;
        return;
    }
    Play();
}

void CompositionSequence::SetDuration(float duration)
{
    duration_ = duration;
    flags_ |= kHasDuration;
}

void CompositionSequence::SetZeroDuration()
{
    flags_ &= ~kHasDuration;
    duration_ = 0.0f;
}

void CompositionSequence::SetSpeed(float speed)
{
    // Setting the current value again does not turn scaling on, and nothing here turns it off once
    // it is on.
    if (speed == speed_)
        return;
    speed_ = speed;
    flags_ |= kSpeedSet;
}

void CompositionSequence::Rewind(bool toEnd)
{
    CompositionElement::Rewind(toEnd);
    RewindChildren(toEnd);
    currentTime_ = toEnd ? duration_ : 0.0f;
}

void CompositionSequence::Rewind(float time)
{
    if (time == 0.0f) {
        if (pr::Animation* animation = GetFrameAnimation())
            animation->Play();
    }
    effector_->Seek(time);
    // The effector got the raw time; the children get it measured from the effector's lifetime
    // start, so 0.5 with a lifetime from 1 gives -0.5, which becomes 0.
    if (effector_->HasLifeTime())
        time -= effector_->GetLifeTimeFrom();
    // Not-a-number counts as 0 too.
    if (!(time >= 0.0f))
        time = 0.0f;
    // Without a positive duration there is nothing to wrap into.
    if ((flags_ & kHasDuration) && duration_ > 0.0f && time > duration_)
        time = WrapIntoPeriod(time, duration_);
    currentTime_ = time;
    RewindChildren(time);
}

void CompositionSequence::RewindChildren(bool toEnd)
{
    ForEachCompositionChild([toEnd](CompositionElement* element) { element->Rewind(toEnd); });
}

void CompositionSequence::RewindChildren(float time)
{
    ForEachCompositionChild([time](CompositionElement* element) { element->Rewind(time); });
}

void CompositionSequence::InvokeEndAction()
{
    if (!endAction_)
        return;
    // The local copy keeps the action alive even if invoking it replaces the sequence's end
    // action.
    const ph::Pointer<InvocationArg<CompositionSequence*>> action = endAction_;
    action->Invoke(this);
}

bool CompositionSequence::update(float dt)
{
    if (flags_ & kDelayPending) {
        // The delay runs on unscaled time, and the frame that ends it goes on with its whole dt: a
        // delay of 0.5 in steps of 0.2 leaves 0.3, 0.1, then -0.1, and the third update plays.
        startDelay_ -= dt;
        if (startDelay_ > 0.0f)
            return !dead_;
        flags_ &= ~kDelayPending;
    }
    if (flags_ & kPausedByScript)
        return !dead_;
    if (flags_ & kSpeedSet)
        dt *= speed_;
    // Hidden: only the effector runs, so that a lifetime window can show
    // the sequence again.
    if (!IsVisible()) {
        const ph::Pointer<Animator> effector = effector_;
        effector->update(dt);
        return !dead_;
    }
    if (flags_ & kHasDuration) {
        currentTime_ += dt;
        // A cyclic sequence drops the overshoot: duration 2, time 1.9 and dt 0.3 give 2.2, the
        // restart sets 0 rather than 0.2, and that frame skips the sprite update.
        if (currentTime_ > duration_) {
            // The end action may drop every other reference to this sequence.
            const ph::Pointer<CompositionSequence> keepAlive(this);
            if (flags_ & kCyclic) {
                RewindChildren(0.0f);
                currentTime_ = 0.0f;
                Go();
                return !dead_;
            }
            if (flags_ & kDestroysOnEnd) {
                InvokeEndAction();
                // Returning false makes the parent composite hand this sequence to the autorelease
                // pool.
                return false;
            }
            Stop();
            InvokeEndAction();
            return !dead_;
        }
    }
    return SpriteElement::update(dt);
}

void CompositionSequence::Render(int frameStamp)
{
    pr::RenderContext* context = IsClipping() ? pr::RenderContext::Instance() : nullptr;
    // The clip rectangle covers this sequence's whole render, its children included, and is reset
    // afterwards.
    if (context)
        context->SetClipRect(GetClippingRect());
    SpriteElement::Render(frameStamp);
    if (context)
        context->ResetClipRect();
}

void CompositionSequence::SetBlendColor(uint32_t color)
{
    SpriteElement::SetBlendColor(color);
    // Only direct sprite children are reached.
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        Object* child = GetChildAt(i);
        if (SpriteElement* sprite = child ? dynamic_cast<SpriteElement*>(child) : nullptr)
            sprite->SetBlendColor(color);
    }
}

Element* CompositionSequence::GetElementByName(const ph::string& name) const
{
    Object* found = GetChildByName(name, true);
    return found ? found->AsElement() : nullptr;
}

void CompositionSequence::RegisterParentInfo(const ph::string& elementName,
                                             const ph::string& parentName)
{
    parentInfo_.emplace_back(elementName, parentName);
}

void CompositionSequence::ResolveParentInformation()
{
    // Compaction and sorting come first, and both are deferred while a pass over the list runs.
    if (NeedsSort() || needsCompaction_) {
        CompactChildren();
        SortChildren();
    }
    for (const auto& [elementName, parentName] : parentInfo_) {
        // Names are looked up among direct children only; a pair in which either name is missing
        // or not an element is simply dropped by the clear below.
        Object* child = GetChildByName(elementName, false);
        Object* parent = GetChildByName(parentName, false);
        Element* element = child ? child->AsElement() : nullptr;
        Element* linkParent = parent ? parent->AsElement() : nullptr;
        if (element && linkParent)
            element->LinkTo(linkParent);
    }
    parentInfo_.clear();
}

} // namespace wf

#pragma once

#include "foundation/Pointer.h"
#include "framework/Animator.h"
#include "framework/SpriteElement.h"

namespace pr {
class Animation;
}

namespace wf {

// A sprite element of a composition: it owns a keyframe animator, its
// effector, which moves, turns, scales and fades it. The effector is created
// with the element, stays its child and goes with it. A composition element
// ignores the mouse.
class CompositionElement : public SpriteElement {
public:
    // The animation may be null.
    explicit CompositionElement(pr::Animation* animation);
    ~CompositionElement() override;

    // Never null.
    Animator* GetEffector() const { return effector_.Get(); }

    // To the effector's end (toEnd) or start, and running from there; going
    // to the start also shows the animation's first frame.
    virtual void Rewind(bool toEnd);
    // The effector to that time; at time 0 the animation restarts.
    virtual void Rewind(float time);

protected:
    // A frame animation (more than one frame), or null.
    pr::Animation* GetFrameAnimation() const;

    ph::Pointer<Animator> effector_;
};

} // namespace wf

/*
 * Builds each composition element with its own keyframe animator as a child. It rewinds that
 * animator, together with the element's frame animation, either to an end or to a given time.
 */
#include "framework/CompositionElement.h"

#include "render/Animation.h"

namespace wf {

CompositionElement::CompositionElement(pr::Animation* animation)
{
    effector_ = new Animator;
    effector_->Release();
    SetAnimation(animation);
    SetIgnoresMouse(true);
    // Added as a child, the effector takes part in the element's update pass.
    Add(effector_.Get());
}

CompositionElement::~CompositionElement() = default;

pr::Animation* CompositionElement::GetFrameAnimation() const
{
    pr::Animation* animation = GetAnimation();
    return animation && animation->GetFrames() > 1 ? animation : nullptr;
}

void CompositionElement::Rewind(bool toEnd)
{
    if (toEnd) {
        effector_->SetToFinish();
        effector_->Go();
        return;
    }
    if (pr::Animation* animation = GetFrameAnimation())
        animation->SetFrame(0);
    effector_->SetToStart();
    effector_->Go();
}

void CompositionElement::Rewind(float time)
{
    if (time == 0.0f) {
        if (pr::Animation* animation = GetFrameAnimation())
            animation->Play();
    }
    effector_->Seek(time);
}

} // namespace wf

/*
 * Builds tween animators. Each public helper gathers start and end values per trace into a key
 * table. StartTween then attaches a new animator to the element, writes two keys per trace (at 0
 * and at the duration), and plays it. Helpers that read the current value check for null before
 * reading it; the explicit-start ones leave that check to StartTween.
 */
#include "framework/Tween.h"

#include "foundation/Matrix.h"
#include "framework/Animator.h"
#include "framework/Element.h"

namespace wf {

namespace {

struct TweenKeys {
    AnimationTraceID id;
    float from;
    float to;
};

template <size_t N>
Animator* StartTween(Element* element, float duration, const TweenKeys (&keys)[N])
{
    // A zero duration would put both keys at the same time.
    if (!element || duration == 0.0f)
        return nullptr;
    Animator* animator = new Animator;
    // The held pointer takes over from the reference new gave, which Release hands back, so the
    // animator stays alive through Add even if the element does not keep it.
    const ph::Pointer<Animator> hold(animator);
    animator->Release();
    element->Add(animator);
    for (const TweenKeys& k : keys) {
        animator->SetKey(k.id, 0.0f, k.from);
        animator->SetKey(k.id, duration, k.to);
    }
    animator->Play();
    // The element holds the only reference from here on; an element that
    // refused the child lets the animator go with `hold`.
    return animator->Parent() == element ? animator : nullptr;
}

} // namespace

Animator* moveElementTo(Element* element, float duration, float x, float y)
{
    if (!element)
        return nullptr;
    // Both start values are read now: a move from (10, 20) to (50, 20) over 2 seconds keys x from
    // 10 to 50 and y from 20 to 20.
    const TweenKeys keys[] = {{kTraceX, element->GetX(), x}, {kTraceY, element->GetY(), y}};
    return StartTween(element, duration, keys);
}

Animator* angleElementTo(Element* element, float duration, float angle)
{
    if (!element)
        return nullptr;
    const TweenKeys keys[] = {{kTraceAngle, element->GetAngle(), angle}};
    return StartTween(element, duration, keys);
}

Animator* opacityElementTo(Element* element, float duration, float from, float to)
{
    const TweenKeys keys[] = {{kTraceOpacity, from, to}};
    return StartTween(element, duration, keys);
}

Animator* opacityElementTo(Element* element, float duration, float to)
{
    if (!element)
        return nullptr;
    return opacityElementTo(element, duration, element->GetOpacity(), to);
}

Animator* scaleElementTo(Element* element, float duration, float fromX, float fromY, float toX,
                         float toY)
{
    const TweenKeys keys[] = {{kTraceScaleX, fromX, toX}, {kTraceScaleY, fromY, toY}};
    return StartTween(element, duration, keys);
}

Animator* scaleElementTo(Element* element, float duration, float toX, float toY)
{
    if (!element)
        return nullptr;
    return scaleElementTo(element, duration, element->GetScaleX(), element->GetScaleY(), toX,
                          toY);
}

ph::Vector<float> getElementWorldPosition(const Element* element)
{
    if (!element)
        return ph::Vector<float>();
    return ph::Matrix::Transform(element->GetHotSpot(), element->WorldMatrix());
}

} // namespace wf

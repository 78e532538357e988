/*
 * Finds the front-most element under a point by walking the scene tree in reverse drawing order,
 * letting the predicate decide for each element whether it is hit.
 */
#include "framework/ElementHitTestPredicate.h"

#include "framework/Element.h"

namespace wf {

bool ElementHitTestPredicate::Test(Element* element)
{
    // An element that ignores the mouse is refused here, but the walk still searches its children.
    if (element->GetIgnoresMouse())
        return false;
    return element->HitTest(x, y);
}

namespace {

Element* SearchChild(CompositeObject& composite, size_t index, ElementHitTestPredicate& test)
{
    Object* child = composite.GetChildAt(static_cast<unsigned>(index));
    if (!child || !child->IsVisible())
        return nullptr;
    return FindTopmostElement(child, test);
}

} // namespace

Element* FindTopmostElement(Object* root, ElementHitTestPredicate& test)
{
    CompositeObject* composite = root ? root->AsCompositeObject() : nullptr;
    if (!composite)
        return nullptr;
    // The list is sorted first so that the child order read below is this frame's z order.
    composite->SortIfNeeded();
    if (composite->IsOutsideClip(test.x, test.y))
        return nullptr;

    CompositeObject::PassScope pass(*composite);
    const size_t count = composite->children_.size();
    size_t i = 0;
    // Front of the list (highest z) up to the first child behind the parent.
    for (; i < count; ++i) {
        const Object* child = composite->GetChildAt(static_cast<unsigned>(i));
        if (!child)
            continue;
        if (child->GetZ() < 0)
            break;
        if (Element* found = SearchChild(*composite, i, test))
            return found;
    }
    if (Element* element = composite->AsElement()) {
        if (test.Test(element))
            return element;
    }
    // Resumes at the first child with z below 0. With children at z 5, 0 and -2, the walk tries 5
    // and 0, then the composite itself, then -2.
    for (; i < count; ++i) {
        if (Element* found = SearchChild(*composite, i, test))
            return found;
    }
    return nullptr;
}

} // namespace wf

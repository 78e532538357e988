#pragma once

namespace wf {

class Element;
class Object;

// The test that hit testing applies to each element: by default, the element
// takes the mouse and its HitTest accepts the point (screen coordinates).
class ElementHitTestPredicate {
public:
    ElementHitTestPredicate(float x, float y) : x(x), y(y) {}
    virtual ~ElementHitTestPredicate() = default;

    virtual bool Test(Element* element);

    float x;
    float y;
};

// The front-most element under the test's point in root's subtree, in the
// reverse of drawing order: children in front of an element first, then the
// element, then the children behind it. Invisible subtrees, and subtrees
// outside an active clip rectangle of a composite, are skipped; an element
// that ignores the mouse is never the answer itself, but its children are
// searched. Null when nothing is hit or root is not a composite.
Element* FindTopmostElement(Object* root, ElementHitTestPredicate& test);

} // namespace wf

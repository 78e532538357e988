#pragma once

#include "foundation/Vector.h"

namespace wf {

class Animator;
class Element;

// Tweens: each adds a new animator to the element with keys from a start
// value at time 0 to an end value at `duration`, and plays it once. The
// animator then stays a paused child of the element, holding the end
// values, until it is destroyed or removed. The element holds the only
// reference to it. A duration of 0 or a null element creates nothing and
// returns null.

// From the current position.
Animator* moveElementTo(Element* element, float duration, float x, float y);
// From the current angle (radians).
Animator* angleElementTo(Element* element, float duration, float angle);
Animator* opacityElementTo(Element* element, float duration, float from, float to);
// From the current opacity.
Animator* opacityElementTo(Element* element, float duration, float to);
// Scale x and y separately.
Animator* scaleElementTo(Element* element, float duration, float fromX, float fromY, float toX,
                         float toY);
// From the current scale x and y.
Animator* scaleElementTo(Element* element, float duration, float toX, float toY);

// The element's hot spot through its world matrix: where its anchor point
// was drawn in the last render. (0, 0) for null.
ph::Vector<float> getElementWorldPosition(const Element* element);

} // namespace wf

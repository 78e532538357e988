/*
 * Hit testing that defers to GUIElement unless the element is suspended.
 */
#include "game/VantryGUIElement.h"

bool VantryGUIElement::HitTest(float x, float y)
{
    if (suspended_)
        return false;
    return wf::GUIElement::HitTest(x, y);
}

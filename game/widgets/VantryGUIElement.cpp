#include "game/widgets/VantryGUIElement.h"

#include "foundation/Pointer.h"
#include "game/events/Event.h"
#include "render/QuadPlacement.h"

bool VantryGUIElement::HitTest(float x, float y)
{
    if (suspended_)
        return false;
    return wf::GUIElement::HitTest(x, y);
}

void VantryGUIElement::SetEffect(const ph::string& eventType, gf::EventListener* effect)
{
    addEventListener(eventType, effect);
}

void VantryGUIElement::DetachWithEvent()
{
    const ph::Pointer<gf::Event> event =
        ph::AdoptReference(new gf::Event(kDetachEvent));
    // Kept alive through the dispatch: a listener may let the widget go.
    const ph::Pointer<VantryGUIElement> self(this);
    const bool dispatched = dispatchEvent(event.Get());
    // A list emptied by removals has nobody left to finish the removal.
    if (!dispatched || GetEventListeners(kDetachEvent).empty())
        Destroy();
}

uint32_t VantryGUIElement::ComposeColor(int a, int r, int g, int b)
{
    const auto u = [](int value) { return static_cast<uint32_t>(value); };
    return ((u(a) * 256u + u(r)) * 256u + u(g)) * 256u + u(b);
}

uint32_t VantryGUIElement::ScaleAlpha(uint32_t color, float opacity)
{
    // The effective opacity is kept within [0, 1]; anything else (NaN
    // included) must not reach the conversion.
    if (!(opacity > 0.0f))
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    return pr::ScaleAlpha(color, opacity);
}

/*
 * Lets scripts build and inspect composition elements, which are sprite elements drawing an
 * animation made from a texture name. Both factories share one helper and differ only in the flag
 * passed to the animation: false for the plain element and true for the filter. Registration
 * requires SpriteElement to be registered first.
 */
#include "framework/script/CompositionElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/CompositionElement.h"
#include "framework/script/RegisteredClass.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

// The element holds the only reference to its animation.
wf::CompositionElement* NewCompositionElement(const ph::string& textureName, bool flag)
{
    // Adopting the reference keeps it from being counted twice: the local takes the animation's
    // initial reference, the element takes its own, and the local lets go when the function
    // returns.
    const ph::Pointer<pr::Animation> animation = wf::AdoptReference(new pr::Animation(textureName, flag));
    return ph::Autorelease(new wf::CompositionElement(animation.Get()));
}

wf::CompositionElement* CreateCompositionElement(const ph::string& textureName)
{
    return NewCompositionElement(textureName, false);
}

wf::CompositionElement* CreateCompositionElementFilter(const ph::string& textureName)
{
    return NewCompositionElement(textureName, true);
}

// Both arguments are ignored, so calling this has no effect on either element.
void SetParentElement(wf::CompositionElement*, wf::CompositionElement*) {}

} // namespace

bool RegisterCompositionElementBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::SpriteElement), "SpriteElement",
                               "RegisterCompositionElementBindings"))
        return false;
    using namespace luabind;
    using wf::CompositionElement;
    // GetTexture is bound to GetAnimation, so a script asking for the texture receives the
    // element's animation.
    module(state)[
        class_<CompositionElement, wf::SpriteElement, ph::Pointer<CompositionElement>>(
            "CompositionElement")
            .def("GetTexture", &CompositionElement::GetAnimation)
            .def("GetEffector", &CompositionElement::GetEffector)
            .def("SetParentElement", &SetParentElement),
        def("CreateCompositionElementFilter", &CreateCompositionElementFilter),
        def("CreateCompositionElement", &CreateCompositionElement)
    ];
    return true;
}

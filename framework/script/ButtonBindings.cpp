/*
 * Registers the button widget for Lua once GUIControl is known. Scripts get buttons either by
 * calling the bound constructor or through the CreateButton factory.
 */
#include "framework/script/ButtonBindings.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "framework/widgets/Button.h"
#include "framework/widgets/TextField.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::Button;

Button* CreateButton(const ph::string& name, const ph::string& textureName)
{
    // Unlike wfButton(name, textureName), whose Lua value holds the button through ph::Pointer,
    // the button made here is handed to the current autorelease pool.
    return ph::Autorelease(new Button(name, textureName));
}

} // namespace

bool RegisterButtonBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::GUIControl), "GUIControl",
                               "RegisterButtonBindings"))
        return false;
    using namespace luabind;
    // SetTexture is overloaded, so each overload is taken through a typed member pointer. luabind
    // then chooses between them by the Lua argument: a string goes to the name overload and an
    // Animation to the other.
    void (Button::*setTextureByName)(const ph::string&) = &Button::SetTexture;
    void (Button::*setTexture)(pr::Animation*) = &Button::SetTexture;
    module(state)[
        class_<Button, wf::GUIControl, ph::Pointer<Button>>("wfButton")
            .def(constructor<const ph::string&, const ph::string&>())
            .def("GetCaption", &Button::GetCaption)
            .def("GetHint", &Button::GetHint)
            .def("GetTitle", &Button::GetTitle)
            .def("SetTitle", &Button::SetTitle)
            .property("title", &Button::GetTitle, &Button::SetTitle)
            .def("SetTexture", setTextureByName)
            .def("SetTexture", setTexture)
            .def("GetTexture", &Button::GetTexture)
            .def("SetMode", &Button::SetMode),
        def("CreateButton", &CreateButton)
    ];
    return true;
}

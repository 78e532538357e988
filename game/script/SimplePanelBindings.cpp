/*
 * Registers SimplePanel under VantryGUIElement with background texture and colour accessors, and
 * two factories: one for a solid-colour panel, one for a textured panel. If the base class is
 * missing from the state, it returns false and registers nothing.
 */
#include "game/script/SimplePanelBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "game/widgets/SimplePanel.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

bool RegisterSimplePanelBindings(lua_State* state)
{
    using namespace luabind;
    if (!wf::IsClassRegistered(state, typeid(VantryGUIElement), "VantryGUIElement",
                               "RegisterSimplePanelBindings"))
        return false;
    // The two factories have separate Lua names rather than being overloads of one name. A script
    // therefore picks the solid or textured panel by name, not by the type of its last arguments.
    module(state)[
        class_<SimplePanel, VantryGUIElement, ph::Pointer<SimplePanel>>("SimplePanel")
            .def("SetBgTexture", &SimplePanel::SetBgTexture)
            .def("GetBgTexture", &SimplePanel::GetBgTexture)
            .def("SetBgColor", &SimplePanel::SetBgColor)
            .def("GetBgColor", &SimplePanel::GetBgColor),
        def("CreateSimplePanelSolid", &CreateSimplePanelSolid),
        def("CreateSimplePanelTextured", &CreateSimplePanelTextured)
    ];
    return true;
}

/*
 * Exposes cursors to Lua with angle and name access, plus a factory that builds a named cursor
 * from a texture name.
 */
#include "framework/script/CursorBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/widgets/Cursor.h"
#include "render/Animation.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

wf::Cursor* CreateCursorByTextureName(const ph::string& name, const ph::string& textureName)
{
    // An empty name or texture name gives nil in Lua, and returning here means no animation is
    // created.
    if (name.empty() || textureName.empty())
        return nullptr;
    // The cursor holds the animation's only reference.
    ph::Pointer<pr::Animation> animation = wf::AdoptReference(new pr::Animation(textureName, false));
    wf::Cursor* cursor = new wf::Cursor();
    cursor->SetName(name);
    cursor->SetAnimation(animation.Get());
    return ph::Autorelease(cursor);
}

} // namespace

bool RegisterCursorBindings(lua_State* state)
{
    using namespace luabind;
    // Cursor has neither a holder type nor a base here, so scripts refer to it by raw pointer and
    // registration depends on no other class, always answering true.
    module(state)[
        class_<wf::Cursor>("Cursor")
            .def("GetAngle", &wf::Cursor::GetAngle)
            .def("SetAngle", &wf::Cursor::SetAngle)
            .property("angle", &wf::Cursor::GetAngle, &wf::Cursor::SetAngle)
            .def("GetName", &wf::Cursor::GetName)
            .property("name", &wf::Cursor::GetName)
            .def("GetAnimation", &wf::Cursor::GetAnimation),
        def("CreateCursorByTextureName", &CreateCursorByTextureName)
    ];
    return true;
}

/*
 * Registers the composite object class, which Element uses as its base, for Lua with methods to
 * add, remove and look up children. It answers false, registering nothing, unless Object is
 * already registered.
 */
#include "framework/script/CompositeObjectBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/CompositeObject.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/scope.hpp>

bool RegisterCompositeObjectBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::Object), "Object",
                               "RegisterCompositeObjectBindings"))
        return false;
    using namespace luabind;
    using wf::CompositeObject;
    module(state)[
        class_<CompositeObject, wf::Object, ph::Pointer<CompositeObject>>("CompositeObject")
            .def("Add", &CompositeObject::Add)
            .def("Remove", &CompositeObject::Remove)
            .def("GetChildByName", &CompositeObject::GetChildByName)
    ];
    return true;
}

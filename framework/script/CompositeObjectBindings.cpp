#include "framework/script/CompositeObjectBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/CompositeObject.h"

#include <luabind/scope.hpp>

bool RegisterCompositeObjectBindings(lua_State* state)
{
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

#include "framework/script/ObjectBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/Object.h"

#include <luabind/scope.hpp>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Scripts count only their own references (ScriptBinding.h): "AddRef" takes
// one, and "Release" and "Autorelease" give one up. Giving up a reference
// the script never took would free what a parent, a pool or a Lua value
// still holds.
void AddRefFromScript(ph::RefCounter& object)
{
    object.AddRef();
    object.MarkScriptReference();
}

void TakeScriptReference(ph::RefCounter& object, const char* call)
{
    if (!object.UnmarkScriptReference())
        throw std::runtime_error(std::string(call) +
                                 ": the script holds no reference to this object (only one "
                                 "taken with AddRef or given by its factory can be given up)");
}

void ReleaseFromScript(ph::RefCounter& object)
{
    TakeScriptReference(object, "Release");
    object.Release();
}

// Hands the script's reference to the innermost pool; the object comes back
// so scripts can chain the call.
ph::RefCounter* AutoreleaseFromScript(ph::RefCounter& object)
{
    TakeScriptReference(object, "Autorelease");
    return ph::Autorelease(&object);
}

// "Object " and the address as upper-case hex digits, as many as a pointer
// has (16 here): two live objects never read the same.
std::string ObjectToString(const wf::Object* object)
{
    std::ostringstream text;
    text << "Object " << std::uppercase << std::hex << std::setfill('0')
         << std::setw(sizeof(void*) * 2) << reinterpret_cast<uintptr_t>(object);
    return text.str();
}

} // namespace

bool RegisterObjectBindings(lua_State* state)
{
    using namespace luabind;
    using wf::Object;
    module(state)[
        class_<ph::RefCounter, ph::Pointer<ph::RefCounter>>("RefCounter")
            .def("AddRef", &AddRefFromScript)
            .def("Autorelease", &AutoreleaseFromScript)
            .def("Release", &ReleaseFromScript),
        class_<Object, ph::RefCounter, ph::Pointer<Object>>("Object")
            .def("Destroy", &Object::Destroy)
            .def("GetName", &Object::GetName)
            .def("SetName", &Object::SetName)
            .property("name", &Object::GetName, &Object::SetName)
            .property("order", &Object::GetZ, &Object::SetZ)
            .def("IsDead", &Object::IsDead)
            .def("IsVisible", &Object::IsVisible)
            .def("SetVisible", &Object::SetVisible)
            .def("Hide", &Object::Hide)
            .def("Show", &Object::Show)
            .property("visible", &Object::IsVisible, &Object::SetVisible)
            .def("IsPaused", &Object::IsPaused)
            .def("SetPaused", &Object::SetPaused)
            .def("Go", &Object::Go)
            .def("Stop", &Object::Stop)
            .property("paused", &Object::IsPaused, &Object::SetPaused)
            .def("AttachTo", &Object::AttachTo)
            .def("Detach", &Object::Detach)
            .def("Parent", &Object::Parent)
            .def("__tostring", &ObjectToString)
    ];
    return true;
}

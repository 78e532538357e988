#include "framework/script/SoundElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/media/SoundElement.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::SoundElement;

// No autorelease pool: the first reference is the script's, given up with
// "Release" or when Lua collects the value; anything the script attaches the
// element to keeps it as well.
wf::ScriptReference<SoundElement> CreateSound(const ph::string& trackName)
{
    return wf::ScriptReference<SoundElement>(new SoundElement(trackName));
}

} // namespace

bool RegisterSoundElementBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::Object), "Object", "RegisterSoundElementBindings"))
        return false;
    using namespace luabind;
    module(state)[
        class_<SoundElement, bases<wf::Object>, ph::Pointer<SoundElement>>("SoundElement")
            .def(constructor<const ph::string&>())
            .def("Play", &SoundElement::Play)
            .def("Pause", &SoundElement::Pause)
            .def("StopSound", &SoundElement::StopSound)
            .def("IsPlaying", &SoundElement::IsPlaying)
            .def("GetVolume", &SoundElement::GetVolume)
            .def("SetVolume", &SoundElement::SetVolume)
            .property("volume", &SoundElement::GetVolume, &SoundElement::SetVolume),
        def("CreateSound", &CreateSound)
    ];
    return true;
}

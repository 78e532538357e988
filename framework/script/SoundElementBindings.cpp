#include "framework/script/SoundElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/media/SoundElement.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::SoundElement;

// No autorelease pool: the script's value is the owner, and the element lives
// as long as that value or anything the script attaches it to.
ph::Pointer<SoundElement> CreateSound(const ph::string& trackName)
{
    return wf::AdoptReference(new SoundElement(trackName));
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

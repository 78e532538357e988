#include "framework/script/VoiceElementBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/media/VoiceElement.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::VoiceElement;

// No autorelease pool: the first reference is the script's, given up with
// "Release" or when Lua collects the value; anything the script attaches the
// element to keeps it as well.
wf::ScriptReference<VoiceElement> CreateVoice(const ph::string& trackName)
{
    return wf::ScriptReference<VoiceElement>(new VoiceElement(trackName));
}

} // namespace

bool RegisterVoiceElementBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::Object), "Object", "RegisterVoiceElementBindings"))
        return false;
    using namespace luabind;
    module(state)[
        class_<VoiceElement, bases<wf::Object>, ph::Pointer<VoiceElement>>("VoiceElement")
            .def(constructor<const ph::string&>())
            .def("Play", &VoiceElement::Play)
            .def("StopSound", &VoiceElement::StopSound)
            .def("IsPlaying", &VoiceElement::IsPlaying)
            .def("GetVolume", &VoiceElement::GetVolume)
            .def("SetVolume", &VoiceElement::SetVolume)
            .property("volume", &VoiceElement::GetVolume, &VoiceElement::SetVolume),
        def("CreateVoice", &CreateVoice)
    ];
    return true;
}

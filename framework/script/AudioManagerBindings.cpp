/*
 * Makes the audio manager reachable from Lua by two routes. One is the manager as an object, whose
 * volume properties and methods call AudioManager directly or through small wrappers that turn a
 * loaded track into a boolean. The other is a set of globals, each fetching the process-wide
 * instance on every call. Both routes act on the same manager, so a volume set with SetSoundVolume
 * is read back by the soundVolume property. Registration depends on no other class and always
 * answers true.
 */
#include "framework/script/AudioManagerBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/media/AudioManager.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

using wf::AudioManager;

// Every global helper below uses this result without a null check, so the manager must exist
// before scripts call any of them.
AudioManager* Manager()
{
    return AudioManager::Instance();
}

// The loading methods answer whether the track is there. A track itself has
// no Lua class, so handing it to the script would raise an error after the
// load had worked. The manager comes by reference: called without it, the
// method is a script error.
bool AddSound(AudioManager& manager, const ph::string& name, const ph::string& file)
{
    return manager.addSound(name, file) != nullptr;
}

bool AddMusic(AudioManager& manager, const ph::string& name, const ph::string& file)
{
    return manager.addMusic(name, file) != nullptr;
}

bool AddVoice(AudioManager& manager, const ph::string& name, const ph::string& file)
{
    return manager.addVoice(name, file) != nullptr;
}

// Scripts call it as PlaySound(manager, name, loop); the process-wide manager
// plays whatever was passed first.
void PlaySoundGlobal(AudioManager*, const ph::string& name, bool loop)
{
    Manager()->PlaySound(name, loop);
}

// These do the same work as the addSound, addMusic and addVoice methods but on the process-wide
// manager, for scripts that hold no manager object.
bool LoadSound(const ph::string& name, const ph::string& file)
{
    return Manager()->addSound(name, file) != nullptr;
}

bool LoadMusic(const ph::string& name, const ph::string& file)
{
    return Manager()->addMusic(name, file) != nullptr;
}

bool LoadVoice(const ph::string& name, const ph::string& file)
{
    return Manager()->addVoice(name, file) != nullptr;
}

// Each helper fetches the instance anew, so scripts can change volumes without ever calling
// GetAudioManager.
float GetSoundVolume() { return Manager()->GetSoundVolume(); }
void SetSoundVolume(float volume) { Manager()->SetSoundVolume(volume); }
float GetMusicVolume() { return Manager()->GetMusicVolume(); }
void SetMusicVolume(float volume) { Manager()->SetMusicVolume(volume); }
float GetVoiceVolume() { return Manager()->GetVoiceVolume(); }
void SetVoiceVolume(float volume) { Manager()->SetVoiceVolume(volume); }

} // namespace

bool RegisterAudioManagerBindings(lua_State* state)
{
    using namespace luabind;
    // The class is given no holder type, so Lua refers to the manager by raw pointer and never
    // owns it. No constructor is bound, so scripts cannot create a second manager. Where a member
    // appears under both a capitalised and a lowercase name, both names bind the same member
    // function and behave identically.
    module(state)[
        class_<AudioManager>("AudioManager")
            .property("soundVolume", &AudioManager::GetSoundVolume, &AudioManager::SetSoundVolume)
            .property("musicVolume", &AudioManager::GetMusicVolume, &AudioManager::SetMusicVolume)
            .property("voiceVolume", &AudioManager::GetVoiceVolume, &AudioManager::SetVoiceVolume)
            .def("addSound", &AddSound)
            .def("addMusic", &AddMusic)
            .def("addVoice", &AddVoice)
            .def("PlaySound", &AudioManager::PlaySound)
            .def("playSound", &AudioManager::PlaySound)
            .def("StopSound", &AudioManager::StopSound)
            .def("stopSound", &AudioManager::StopSound)
            .def("PlayMusic", &AudioManager::PlayMusic)
            .def("playMusic", &AudioManager::PlayMusic)
            .def("StopMusic", &AudioManager::StopMusic)
            .def("stopMusic", &AudioManager::StopMusic)
            .def("pauseMusic", &AudioManager::pauseMusic)
            .def("resumeMusic", &AudioManager::resumeMusic)
            .def("IsMusicPlaying", &AudioManager::IsMusicPlaying)
            .def("isMusicPlaying", &AudioManager::IsMusicPlaying),
        def("GetAudioManager", &Manager),
        def("PlaySound", &PlaySoundGlobal),
        def("LoadSound", &LoadSound),
        def("LoadMusic", &LoadMusic),
        def("LoadVoice", &LoadVoice),
        def("GetSoundVolume", &GetSoundVolume),
        def("SetSoundVolume", &SetSoundVolume),
        def("GetMusicVolume", &GetMusicVolume),
        def("SetMusicVolume", &SetMusicVolume),
        def("GetVoiceVolume", &GetVoiceVolume),
        def("SetVoiceVolume", &SetVoiceVolume)
    ];
    return true;
}

/*
 * Implements the audio manager over an output device. Three name-keyed maps own the sound, music
 * and voice tracks. Load is the one path that creates tracks: it reuses a loaded name, or else
 * opens the file's sample source, a stream on the device, and a track that reads its group volume
 * through a callback into this manager. Open must succeed before any load can create a track.
 */
#include "framework/media/AudioManagerImpl.h"

#include "foundation/FileSystem.h"
#include "platform/AudioDevice.h"
#include "platform/AudioSampleSource.h"
#include "platform/AudioStream.h"

namespace wf {

AudioManagerImpl::AudioManagerImpl() = default;

AudioManagerImpl::~AudioManagerImpl()
{
    // Tracks held elsewhere outlive this manager: they must not ask it for
    // their group's volume any more.
    for (TrackMap* group : {&sounds_, &music_, &voices_})
        for (auto& entry : *group)
            entry.second->ClearGroupVolumeGetter();
    // The current music can be a track already removed from its map, so its getter is cleared
    // separately.
    if (auto* current = dynamic_cast<AudioTrackImpl*>(currentMusic_.Get()))
        current->ClearGroupVolumeGetter();
    currentMusic_.Reset();
}

bool AudioManagerImpl::Open()
{
    // An output given before (a test's loopback device) stays.
    if (device_)
        return true;
    // AdoptReference takes the reference OpenDefault returns; after device_ takes its own,
    // releasing the temporary leaves device_ holding the device.
    return OpenDevice(ph::AdoptReference(AudioDevice::OpenDefault()).Get());
}

bool AudioManagerImpl::OpenDevice(AudioDevice* device)
{
    device_ = device;
    return device_ != nullptr;
}

void AudioManagerImpl::Close()
{
    device_.Reset();
}

void AudioManagerImpl::Update(float dt)
{
    for (auto& entry : sounds_)
        entry.second->Update(dt, soundVolume_);
    for (auto& entry : music_)
        entry.second->Update(dt, musicVolume_);
    for (auto& entry : voices_)
        entry.second->Update(dt, voiceVolume_);
}

AudioTrack* AudioManagerImpl::Load(TrackMap& group, const ph::string& name,
                                   const ph::string& file,
                                   AudioTrackImpl::GroupVolumeGetter groupVolume, bool streaming)
{
    auto found = group.find(name);
    if (found != group.end())
        return found->second.Get();
    // This is checked after the lookup, so tracks loaded before Close are still returned by name.
    if (!device_)
        return nullptr;
    // Relative to the program's folder, in any letter case (data written on
    // case-insensitive systems). The layer below writes the error line naming
    // the file and the reason.
    ph::Pointer<AudioSampleSource> source = ph::AdoptReference(
        AudioSampleSource::Open(ph::FileSystem::Instance()->GetFullPath(file, false)));
    if (!source)
        return nullptr;
    ph::Pointer<AudioStream> stream = AudioStream::Open(device_.Get(), source.Get(), streaming);
    if (!stream)
        return nullptr;
    ph::Pointer<AudioTrackImpl> track = ph::AdoptReference(
        new AudioTrackImpl(name, stream.Get(), source->GetSampleRate(), std::move(groupVolume)));
    group[name] = track;
    return track.Get();
}

AudioTrack* AudioManagerImpl::Find(TrackMap& group, const ph::string& name)
{
    auto found = group.find(name);
    return found != group.end() ? found->second.Get() : nullptr;
}

AudioTrack* AudioManagerImpl::addSound(const ph::string& name, const ph::string& file)
{
    // The lambda captures this; the destructor clears it on every mapped track, so a track that
    // outlives the manager does not call into it.
    return Load(sounds_, name, file, [this] { return soundVolume_; }, false);
}

AudioTrack* AudioManagerImpl::FindSound(const ph::string& name)
{
    return Find(sounds_, name);
}

void AudioManagerImpl::RemoveSound(const ph::string& name)
{
    // Erasing drops the map's reference; a track still held elsewhere, such as the current music,
    // lives on.
    sounds_.erase(name);
}

AudioTrack* AudioManagerImpl::addMusic(const ph::string& name, const ph::string& file)
{
    AudioTrack* track = Load(music_, name, file, [this] { return musicVolume_; }, true);
    // Looping is also set when the name was loaded already, so a loop turned off since then comes
    // back on.
    if (track)
        track->SetLooping(true);
    return track;
}

AudioTrack* AudioManagerImpl::FindMusic(const ph::string& name)
{
    return Find(music_, name);
}

void AudioManagerImpl::RemoveMusic(const ph::string& name)
{
    music_.erase(name);
}

AudioTrack* AudioManagerImpl::addVoice(const ph::string& name, const ph::string& file)
{
    return Load(voices_, name, file, [this] { return voiceVolume_; }, false);
}

AudioTrack* AudioManagerImpl::FindVoice(const ph::string& name)
{
    return Find(voices_, name);
}

void AudioManagerImpl::RemoveVoice(const ph::string& name)
{
    voices_.erase(name);
}

void AudioManagerImpl::RemoveAll()
{
    sounds_.clear();
    music_.clear();
    voices_.clear();
}

void AudioManagerImpl::SuspendAll()
{
    // Music is suspended first, then sounds and voices; ResumeAll keeps the same order.
    for (TrackMap* group : {&music_, &sounds_, &voices_})
        for (auto& entry : *group)
            entry.second->Suspend();
}

void AudioManagerImpl::ResumeAll()
{
    for (TrackMap* group : {&music_, &sounds_, &voices_})
        for (auto& entry : *group)
            entry.second->Resume();
}

} // namespace wf

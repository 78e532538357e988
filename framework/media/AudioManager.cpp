/*
 * Holds the group volumes and the by-name helpers shared by the audio manager, with lookups left
 * to the concrete implementation; Instance returns its single static instance. The helpers act
 * only on tracks that are already loaded.
 */
#include "framework/media/AudioManager.h"

#include "framework/media/AudioManagerImpl.h"
#include "framework/media/AudioVolume.h"

namespace wf {

AudioManager* AudioManager::Instance()
{
    static AudioManagerImpl instance;
    return &instance;
}

void AudioManager::SetSoundVolume(float volume)
{
    // Clamping on entry keeps the stored group volume within [0, 1].
    soundVolume_ = ClampVolume(volume);
}

void AudioManager::SetMusicVolume(float volume)
{
    musicVolume_ = ClampVolume(volume);
}

void AudioManager::SetVoiceVolume(float volume)
{
    voiceVolume_ = ClampVolume(volume);
}

void AudioManager::PlaySound(const ph::string& name, bool loop)
{
    if (AudioTrack* track = FindSound(name)) {
        track->SetLooping(loop);
        track->Play();
    }
}

void AudioManager::StopSound(const ph::string& name)
{
    if (AudioTrack* track = FindSound(name))
        track->Stop();
}

void AudioManager::PlayMusic(const ph::string& name, bool fade)
{
    AudioTrack* track = FindMusic(name);
    if (!track)
        return;
    if (currentMusic_) {
        // A fade-out is asked only of music that plays; otherwise Stop runs with whatever fade
        // setting the track had before.
        if (currentMusic_->IsPlaying())
            currentMusic_->SetFade(fade);
        currentMusic_->Stop();
    }
    track->SetFade(fade);
    track->Play();
    // Replacing the pointer moves the held reference to the new track; playing the current name
    // again stops it and then plays it again.
    currentMusic_ = track;
}

void AudioManager::StopMusic(const ph::string& name, bool fade)
{
    if (AudioTrack* track = FindMusic(name)) {
        track->SetFade(fade);
        track->Stop();
    }
}

void AudioManager::pauseMusic(const ph::string& name)
{
    if (AudioTrack* track = FindMusic(name))
        track->Pause();
}

void AudioManager::resumeMusic(const ph::string& name)
{
    if (AudioTrack* track = FindMusic(name))
        track->Play();
}

bool AudioManager::IsMusicPlaying(const ph::string& name)
{
    AudioTrack* track = FindMusic(name);
    return track && track->IsPlaying();
}

} // namespace wf

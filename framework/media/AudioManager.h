#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/media/AudioTrack.h"

namespace wf {

// The process-wide audio manager: opens the output, keeps named tracks in
// three groups (sound effects, music, voice), each with a group volume, and
// offers the play/stop helpers scripts call by name.
class AudioManager {
public:
    // The process-wide manager, made on first use (no output open yet) and
    // destroyed at exit.
    static AudioManager* Instance();

    // Opens the default output unless one is open already; false when there
    // is none. Without an output
    // every load gives null and playing does nothing.
    virtual bool Open() = 0;
    // Lets go of the output; tracks still held elsewhere keep theirs.
    virtual void Close() = 0;
    // Once per frame: fades, and each group's volume onto its tracks.
    virtual void Update(float dt) = 0;

    // Load `file` (relative to the program's folder, found in any letter
    // case) as the track `name`.
    // A name already loaded in the group gives the loaded track and the file
    // is not looked at. Null when the file cannot be played.
    virtual AudioTrack* addSound(const ph::string& name, const ph::string& file) = 0;
    virtual AudioTrack* FindSound(const ph::string& name) = 0;
    virtual void RemoveSound(const ph::string& name) = 0;
    // Music is streamed and loops.
    virtual AudioTrack* addMusic(const ph::string& name, const ph::string& file) = 0;
    virtual AudioTrack* FindMusic(const ph::string& name) = 0;
    virtual void RemoveMusic(const ph::string& name) = 0;
    virtual AudioTrack* addVoice(const ph::string& name, const ph::string& file) = 0;
    virtual AudioTrack* FindVoice(const ph::string& name) = 0;
    virtual void RemoveVoice(const ph::string& name) = 0;
    virtual void RemoveAll() = 0;

    // Focus lost and gained: playing tracks stop where they are and go on.
    virtual void SuspendAll() = 0;
    virtual void ResumeAll() = 0;

    // Group volumes, clamped to [0, 1].
    float GetSoundVolume() const { return soundVolume_; }
    void SetSoundVolume(float volume);
    float GetMusicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);
    float GetVoiceVolume() const { return voiceVolume_; }
    void SetVoiceVolume(float volume);

    // Helpers by name; names that are not loaded are ignored.
    void PlaySound(const ph::string& name, bool loop);
    void StopSound(const ph::string& name);
    // The new music becomes the current one; the current one stops (fading
    // out when `fade` is set and it plays) and the new one fades in.
    void PlayMusic(const ph::string& name, bool fade);
    void StopMusic(const ph::string& name, bool fade);
    void pauseMusic(const ph::string& name);
    // Plays on from where pauseMusic left it.
    void resumeMusic(const ph::string& name);
    bool IsMusicPlaying(const ph::string& name);

    AudioTrack* GetCurrentMusic() const { return currentMusic_.Get(); }

protected:
    AudioManager() = default;
    // Not virtual: the manager is never deleted through this class.
    ~AudioManager() = default;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float voiceVolume_ = 1.0f;
    ph::Pointer<AudioTrack> currentMusic_;
};

} // namespace wf

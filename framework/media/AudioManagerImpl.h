/*
 * Declares the audio manager behind the AudioManager interface. Sounds, music and voices each live
 * in their own map from name to a counted AudioTrackImpl, and the manager counts as open exactly
 * while it holds an output device. Load and Find take the group's map as an argument. Load also
 * takes the group-volume getter the new track keeps and whether the track streams.
 */
#pragma once

#include "foundation/Pointer.h"
#include "framework/media/AudioManager.h"
#include "framework/media/AudioTrackImpl.h"

#include <map>

// AudioDevice is declared in the global namespace, outside wf.
class AudioDevice;

namespace wf {

class AudioManagerImpl : public AudioManager {
public:
    AudioManagerImpl();
    ~AudioManagerImpl();

    bool Open() override;
    // Uses `device` as the output (a loopback device in tests); takes a
    // reference. False for null.
    bool OpenDevice(AudioDevice* device);
    void Close() override;
    void Update(float dt) override;

    AudioTrack* addSound(const ph::string& name, const ph::string& file) override;
    AudioTrack* FindSound(const ph::string& name) override;
    void RemoveSound(const ph::string& name) override;
    AudioTrack* addMusic(const ph::string& name, const ph::string& file) override;
    AudioTrack* FindMusic(const ph::string& name) override;
    void RemoveMusic(const ph::string& name) override;
    AudioTrack* addVoice(const ph::string& name, const ph::string& file) override;
    AudioTrack* FindVoice(const ph::string& name) override;
    void RemoveVoice(const ph::string& name) override;
    void RemoveAll() override;

    void SuspendAll() override;
    void ResumeAll() override;

    bool IsOpen() const { return device_ != nullptr; }

private:
    using TrackMap = std::map<ph::string, ph::Pointer<AudioTrackImpl>>;

    AudioTrack* Load(TrackMap& group, const ph::string& name, const ph::string& file,
                     AudioTrackImpl::GroupVolumeGetter groupVolume, bool streaming);
    // Static: it reads only the map it is given.
    static AudioTrack* Find(TrackMap& group, const ph::string& name);

    // Null while closed; IsOpen tests only this.
    ph::Pointer<AudioDevice> device_;
    TrackMap sounds_;
    TrackMap music_;
    TrackMap voices_;
};

} // namespace wf

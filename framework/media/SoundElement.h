#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/Object.h"
#include "framework/media/AudioTrack.h"

namespace wf {

// A scene object that plays one loaded sound effect, found by name in the
// audio manager's sound group. The track is shared: its volume is the same
// for every element and caller using that sound. Without a track (no name,
// or nothing loaded under it) every operation does nothing.
class SoundElement : public Object {
public:
    // Finds the sound `trackName`; a found track's volume is reset to the
    // element's (1.0).
    explicit SoundElement(const ph::string& trackName);
    // Stops the track (with its fade flag set it fades out instead).
    ~SoundElement() override;

    void Play(bool loop);
    // Keeps the position for the next Play.
    void Pause();
    void StopSound();
    // False without a track.
    bool IsPlaying();
    // The track's volume; 0 without a track.
    float GetVolume() const;
    void SetVolume(float volume);

    ph::string GetTrackName() const { return trackName_; }
    AudioTrack* GetTrack() const { return track_.Get(); }

private:
    float volume_ = 1.0f;
    ph::string trackName_;
    ph::Pointer<AudioTrack> track_;
};

} // namespace wf

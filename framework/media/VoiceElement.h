#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/Object.h"
#include "framework/media/AudioTrack.h"

namespace wf {

// A scene object that plays one loaded voice line, found by name in the
// audio manager's voice group. The track is shared: its volume is the same
// for every element and caller using that line. Without a track (no name,
// or nothing loaded under it) every operation does nothing.
class VoiceElement : public Object {
public:
    // Finds the voice line `trackName`; a found track's volume is reset to the
    // element's (1.0).
    explicit VoiceElement(const ph::string& trackName);
    // Stops the track (with its fade flag set it fades out instead).
    ~VoiceElement() override;

    // No Pause: a voice line is played and stopped, never held halfway.
    void Play(bool loop);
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

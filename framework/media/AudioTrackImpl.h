#pragma once

#include "foundation/Pointer.h"
#include "framework/media/AudioTrack.h"

#include <cstdint>
#include <functional>

class AudioStream;

namespace wf {

// A track playing through one stream of the audio output.
class AudioTrackImpl : public AudioTrack {
public:
    // Returns the volume of the track's group. It refers to the manager that
    // made the track; the manager clears it on the tracks it holds when it
    // goes away.
    using GroupVolumeGetter = std::function<float()>;

    static constexpr float kNoFade = -1.0f;
    static constexpr float kFadeSeconds = 1.0f;

    AudioTrackImpl(const ph::string& name, AudioStream* stream, int32_t sampleRate,
                   GroupVolumeGetter groupVolume);
    ~AudioTrackImpl() override;

    void SetLooping(bool loop) override;
    void Play() override;
    bool IsPlaying() override;
    void Pause() override;
    void Stop() override;
    void Update(float dt, float groupVolume) override;
    float GetPosition() override;

    // Focus lost: a playing track stops where it is, to go on at Resume. A
    // track in the middle of a fade-out was on its way out: it ends now.
    void Suspend();
    // Focus gained: a suspended track plays on from where it stopped.
    void Resume();
    bool IsSuspended() const { return suspended_; }
    bool IsPaused() const { return paused_; }

    // Seconds left of a running fade, kNoFade when none runs.
    float GetFadeInRemaining() const { return fadeIn_; }
    float GetFadeOutRemaining() const { return fadeOut_; }
    // The volume last set on the stream.
    float GetAppliedVolume() const { return appliedVolume_; }

    void ClearGroupVolumeGetter() { groupVolume_ = nullptr; }

private:
    void ApplyVolume(float volume);
    // Stops, rewinds and forgets any fade, so the next Play starts afresh.
    void StopAndRewind();

    ph::Pointer<AudioStream> stream_;
    int32_t sampleRate_ = 1;
    float appliedVolume_ = 1.0f;
    float fadeIn_ = kNoFade;
    float fadeOut_ = kNoFade;
    GroupVolumeGetter groupVolume_;
    bool suspended_ = false;
    bool paused_ = false;
    int32_t pausedPosition_ = 0;
};

} // namespace wf

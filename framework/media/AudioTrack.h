#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"

namespace wf {

// A named sound, piece of music or voice line as scripts and widgets see it.
// Volume is the track's own share (0..1); what is heard is volume times the
// volume of the track's group, applied by Update every frame.
class AudioTrack : public ph::RefCounter {
public:
    explicit AudioTrack(const ph::string& name) : name_(name) {}
    ~AudioTrack() override = default;

    // Clamped to [0, 1]; heard from the next Update (or Play).
    virtual void SetVolume(float volume);
    virtual void SetLooping(bool loop) { loop_ = loop; }
    // Whether Play fades in and Stop fades out, each over one second.
    virtual void SetFade(bool fade) { fade_ = fade; }

    virtual void Play() = 0;
    virtual bool IsPlaying() = 0;
    // Stops and keeps the position for the next Play.
    virtual void Pause() = 0;
    // Stops and rewinds; with fade, fades out first.
    virtual void Stop() = 0;
    // Advances fades by dt seconds and applies volume x groupVolume.
    virtual void Update(float dt, float groupVolume) = 0;
    // Seconds from the start.
    virtual float GetPosition() = 0;

    const ph::string& GetName() const { return name_; }
    float GetVolume() const { return volume_; }
    bool IsLooping() const { return loop_; }
    bool GetFade() const { return fade_; }

protected:
    ph::string name_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool fade_ = false;
};

} // namespace wf

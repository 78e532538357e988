/*
 * Plays a track through one platform stream. Play, Pause and Stop turn requests into stream calls
 * plus the fade timers and the paused flag. Update, called each frame with the group's volume,
 * advances the timers and pushes the resulting volume. fadeIn_ and fadeOut_ count seconds down
 * from kFadeSeconds and rest at kNoFade; whichever call starts one clears the other. suspended_
 * and paused_ are kept apart, so Resume restarts only a track that was not also paused.
 */
#include "framework/media/AudioTrackImpl.h"

#include "framework/media/AudioVolume.h"
#include "platform/AudioStream.h"

namespace wf {

AudioTrackImpl::AudioTrackImpl(const ph::string& name, AudioStream* stream, int32_t sampleRate,
                               GroupVolumeGetter groupVolume)
    : AudioTrack(name), stream_(stream), sampleRate_(sampleRate > 0 ? sampleRate : 1),
      groupVolume_(std::move(groupVolume))
{
}

AudioTrackImpl::~AudioTrackImpl() = default;

void AudioTrackImpl::SetLooping(bool loop)
{
    AudioTrack::SetLooping(loop);
    stream_->SetRepeat(loop);
}

void AudioTrackImpl::Play()
{
    // Playing again always cancels a fade-out still on its way, or the track
    // would stop one second after being started.
    fadeOut_ = kNoFade;
    if (fade_) {
        fadeIn_ = kFadeSeconds;
        ApplyVolume(0.0f);
    } else {
        // A fade-in left from an earlier start would pull the volume back down.
        fadeIn_ = kNoFade;
        ApplyVolume(volume_ * (groupVolume_ ? groupVolume_() : 1.0f));
    }
    stream_->SetRepeat(loop_);
    if (paused_) {
        paused_ = false;
        // Pause stopped the stream, so its saved sample position is restored before playing.
        stream_->SetPosition(pausedPosition_);
    }
    stream_->Play();
}

bool AudioTrackImpl::IsPlaying()
{
    return stream_->IsPlaying();
}

void AudioTrackImpl::Pause()
{
    if (paused_)
        return;
    pausedPosition_ = static_cast<int32_t>(stream_->GetPosition());
    stream_->Stop();
    paused_ = true;
}

void AudioTrackImpl::Stop()
{
    if (!stream_->IsPlaying()) {
        // A paused track asked to stop is stopped for good: the next Play
        // starts from the beginning, not from where it was paused.
        if (paused_)
            StopAndRewind();
        return;
    }
    if (fade_) {
        paused_ = false;
        fadeOut_ = kFadeSeconds;
        fadeIn_ = kNoFade;
    } else {
        StopAndRewind();
    }
}

void AudioTrackImpl::Update(float dt, float groupVolume)
{
    // Paused, suspended or stopped streams skip Update, so a fade resumes where it left off.
    if (!stream_->IsPlaying())
        return;
    const float full = volume_ * groupVolume;
    if (fadeIn_ >= 0.0f) {
        fadeIn_ -= dt;
        if (fadeIn_ <= 0.0f) {
            fadeIn_ = kNoFade;
            ApplyVolume(full);
        } else {
            // Volume 0.8 in a group at 0.5 gives full 0.4; with 0.25 s left the stream gets 0.75 x
            // 0.4 = 0.3.
            ApplyVolume((kFadeSeconds - fadeIn_) * full);
        }
    } else if (fadeOut_ >= 0.0f) {
        fadeOut_ -= dt;
        if (fadeOut_ <= 0.0f) {
            fadeOut_ = kNoFade;
            // The steps of StopAndRewind; Stop already cleared paused_ and fadeIn_ when it started
            // this fade.
            stream_->SetRepeat(false);
            stream_->Stop();
            stream_->Reset();
        } else {
            ApplyVolume(fadeOut_ * full);
        }
    } else {
        ApplyVolume(full);
    }
}

float AudioTrackImpl::GetPosition()
{
    return static_cast<float>(stream_->GetPosition()) / static_cast<float>(sampleRate_);
}

void AudioTrackImpl::Suspend()
{
    if (!stream_->IsPlaying())
        return;
    if (fadeOut_ >= 0.0f) {
        StopAndRewind();
        return;
    }
    stream_->Stop();
    suspended_ = true;
}

void AudioTrackImpl::Resume()
{
    if (!suspended_)
        return;
    suspended_ = false;
    if (!paused_)
        stream_->Play();
}

void AudioTrackImpl::ApplyVolume(float volume)
{
    volume = ClampVolume(volume);
    // appliedVolume_ is read back from the stream, so the next comparison is against what the
    // stream holds.
    if (volume == appliedVolume_)
        return;
    stream_->SetVolume(volume);
    appliedVolume_ = stream_->GetVolume();
}

void AudioTrackImpl::StopAndRewind()
{
    stream_->SetRepeat(false);
    stream_->Stop();
    stream_->Reset();
    paused_ = false;
    fadeIn_ = kNoFade;
    fadeOut_ = kNoFade;
}

} // namespace wf

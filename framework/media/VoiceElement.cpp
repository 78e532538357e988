/*
 * Forwards each call to the shared voice track found at construction, skipping every one when no
 * track was found; unlike the sound element it has no pause.
 */
#include "framework/media/VoiceElement.h"

#include "framework/media/AudioManager.h"

namespace wf {

VoiceElement::VoiceElement(const ph::string& trackName) : trackName_(trackName)
{
    if (trackName_.empty())
        return;
    track_ = AudioManager::Instance()->FindVoice(trackName_);
    if (track_)
        track_->SetVolume(volume_);
}

VoiceElement::~VoiceElement()
{
    if (track_)
        track_->Stop();
}

void VoiceElement::Play(bool loop)
{
    if (!track_)
        return;
    // Looping is set on each play, so the last caller's choice holds for the shared track.
    track_->SetLooping(loop);
    track_->Play();
}

void VoiceElement::StopSound()
{
    if (track_)
        track_->Stop();
}

bool VoiceElement::IsPlaying()
{
    return track_ && track_->IsPlaying();
}

float VoiceElement::GetVolume() const
{
    return track_ ? track_->GetVolume() : 0.0f;
}

void VoiceElement::SetVolume(float volume)
{
    if (track_)
        track_->SetVolume(volume);
}

} // namespace wf

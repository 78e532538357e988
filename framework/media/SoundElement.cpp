/*
 * Forwards each call to the shared sound track found at construction, skipping every one when no
 * track was found.
 */
#include "framework/media/SoundElement.h"

#include "framework/media/AudioManager.h"

namespace wf {

SoundElement::SoundElement(const ph::string& trackName) : trackName_(trackName)
{
    if (trackName_.empty())
        return;
    track_ = AudioManager::Instance()->FindSound(trackName_);
    // Resetting to 1.0 here changes the volume every other holder of the track hears.
    if (track_)
        track_->SetVolume(volume_);
}

SoundElement::~SoundElement()
{
    if (track_)
        track_->Stop();
}

void SoundElement::Play(bool loop)
{
    if (!track_)
        return;
    // Looping is set on each play, so the last caller's choice holds for the shared track.
    track_->SetLooping(loop);
    track_->Play();
}

void SoundElement::Pause()
{
    if (track_)
        track_->Pause();
}

void SoundElement::StopSound()
{
    if (track_)
        track_->Stop();
}

bool SoundElement::IsPlaying()
{
    return track_ && track_->IsPlaying();
}

float SoundElement::GetVolume() const
{
    return track_ ? track_->GetVolume() : 0.0f;
}

void SoundElement::SetVolume(float volume)
{
    if (track_)
        track_->SetVolume(volume);
}

} // namespace wf

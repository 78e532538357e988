/*
 * Keeps a track's own volume in [0, 1] through ClampVolume, with NaN becoming 0.
 */
#include "framework/media/AudioTrack.h"

#include "framework/media/AudioVolume.h"

namespace wf {

void AudioTrack::SetVolume(float volume)
{
    volume_ = ClampVolume(volume);
}

} // namespace wf

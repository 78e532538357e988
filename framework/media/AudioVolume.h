#pragma once

namespace wf {

// A volume within [0, 1]; a value that is not a number (0/0 from a script)
// counts as silence.
inline float ClampVolume(float volume)
{
    return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
}

} // namespace wf

#pragma once

#include "game/scenery/DistortionMesh.h"

namespace gf {

// A distortion mesh whose nodes circle their grid points along a travelling
// wave: node (i, j) sits at its grid point plus amplitude x (cos, sin) of
// the phase (i + j) / wave length + time x frequency.
class WaterMesh : public DistortionMesh {
public:
    // A wave length of 0 gives every node the same phase.
    WaterMesh(pr::Animation* image, int rows, int cols, float amplitude, float frequency, float waveLength);
    ~WaterMesh() override;

    bool update(float dt) override;

    // A value that is 0 stays 0: each setter only changes a value that is
    // not 0 (a still pond is made still for good).
    void setAmplitude(float amplitude);
    void setFrequency(float frequency);
    void setWaveLength(float waveLength);
    float getAmplitude() const { return amplitude_; }
    float getFrequency() const { return frequency_; }
    float getWaveLength() const { return waveLength_; }
    float GetTime() const { return time_; }

private:
    float amplitude_;
    float frequency_;
    float waveLength_;
    float time_ = 0.0f;
};

} // namespace gf

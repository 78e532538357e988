/*
 * Animates a distortion mesh as a travelling wave. Each update advances the clock and sets every
 * node's displacement to a point on a circle of radius amplitude, whose angle grows with time and
 * with the node's diagonal index i + j.
 */
#include "game/scenery/WaterMesh.h"

#include "render/Animation.h"

#include <cmath>

namespace gf {

WaterMesh::WaterMesh(pr::Animation* image, int rows, int cols, float amplitude, float frequency,
                     float waveLength)
    : DistortionMesh(image, rows, cols), amplitude_(amplitude), frequency_(frequency), waveLength_(waveLength)
{
}

WaterMesh::~WaterMesh() = default;

void WaterMesh::setAmplitude(float amplitude)
{
    if (amplitude_ != 0.0f)
        amplitude_ = amplitude;
}

void WaterMesh::setFrequency(float frequency)
{
    if (frequency_ != 0.0f)
        frequency_ = frequency;
}

void WaterMesh::setWaveLength(float waveLength)
{
    if (waveLength_ != 0.0f)
        waveLength_ = waveLength;
}

bool WaterMesh::update(float dt)
{
    // The image animation runs only while visible, and it runs before the dead check.
    if (visible_ && animation_)
        animation_->Update(dt);
    if (dead_)
        return false;
    UpdateChildren(dt);
    if (dead_)
        return false;

    // Take frequency 2, time 0.5 and wave length 3: node (1, 2) gets phase 1 + 1 = 2, so its
    // displacement is amplitude x (cos 2, sin 2).
    time_ += dt;
    const float timePhase = time_ * frequency_;
    // Without a wave length the phase does not travel across the grid
    // (rather than a division by zero that leaves every node undefined).
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < cols_; ++j) {
            const float phase = waveLength_ != 0.0f
                                    ? static_cast<float>(static_cast<float>(i + j) / waveLength_ + timePhase)
                                    : timePhase;
            setDisplacement(i, j, amplitude_ * std::cos(phase), amplitude_ * std::sin(phase));
        }
    }
    return true;
}

} // namespace gf

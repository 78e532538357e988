#pragma once

#include "foundation/String.h"
#include "foundation/Vector.h"
#include "framework/media/Particle.h"
#include "framework/media/ParticleDefinition.h"
#include "render/EngineReference.h"

#include <array>
#include <cstdint>

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// The particle simulator behind a particle system: emits from a moving point
// up to kMaxParticles particles, moves them, changes their spin, size and
// colour over their life and draws each with the shared sprite. All particle
// records are one fixed block: nothing is allocated while it runs.
class ParticleEmitter {
public:
    static constexpr int kMaxParticles = 500;
    // Ages with a meaning of their own; otherwise the seconds since firing.
    static constexpr float kStopped = -2.0f;
    static constexpr float kEndless = -1.0f;

    // Reads the definition file (its first 128 bytes) through the engine's
    // resources. A file that is missing, shorter than 128 bytes or holds a
    // number that is not finite is logged and leaves an empty definition:
    // nothing is ever emitted. The sprite is not counted; it may be null
    // (nothing is drawn then).
    ParticleEmitter(const ph::string& definitionName, pr::Animation* sprite);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    void Update(float dt);
    // Moves the emission point. With moveParticles the live particles move
    // along; without, the step between the old and new point is where the
    // next update's particles are spread. Coordinates that are not finite
    // are refused (nothing changes).
    void MoveTo(float x, float y, bool moveParticles);
    void Render();

    // Channels 0..1 to 0xAARRGGBB; each is clamped to 0..255 after scaling
    // (NaN gives 0).
    static uint32_t PackColor(float r, float g, float b, float a);

    const ParticleDefinition& GetDefinition() const { return definition_; }
    bool HasDefinition() const { return loaded_; }
    float GetAge() const { return age_; }
    void SetAge(float age) { age_ = age; }
    float GetResidue() const { return residue_; }
    int GetParticleCount() const { return count_; }
    const Particle& GetParticle(int index) const { return particles_[index]; }
    ph::Vector<float> GetLocation() const { return ph::Vector<float>(x_, y_); }
    ph::Vector<float> GetPreviousLocation() const { return ph::Vector<float>(previousX_, previousY_); }
    float GetOpacityFactor() const { return opacityFactor_; }
    void SetOpacityFactor(float factor) { opacityFactor_ = factor; }

private:
    void Emit(float dt);
    void Spawn(Particle& particle);
    float Random(float min, float max);

    ParticleDefinition definition_;
    bool loaded_ = false;
    float age_ = kStopped;
    float residue_ = 0.0f;
    float previousX_ = 0.0f;
    float previousY_ = 0.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
    int32_t count_ = 0;
    float opacityFactor_ = 1.0f;
    std::array<Particle, kMaxParticles> particles_{};
    // The engine's random numbers and resources.
    pr::EngineReference engine_;
};

} // namespace wf

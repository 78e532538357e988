#pragma once

#include <cstddef>
#include <cstdint>

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// One colour of a particle definition, each channel 0..1.
struct ParticleColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// How a particle effect emits and changes its particles. Files hold it as 128
// little-endian bytes; the first four are a placeholder that the sprite
// pointer replaces in memory, so files are decoded field by field and never
// copied over this struct.
struct ParticleDefinition {
    // Not counted: the particle system that owns the emitter holds the sprite.
    pr::Animation* sprite = nullptr;
    int32_t emission = 0;      // particles per second
    float lifetime = 0.0f;     // seconds; -1 = endless
    float particleLifeMin = 0.0f;
    float particleLifeMax = 0.0f;
    float direction = 0.0f;    // radians
    float spread = 0.0f;       // radians, centred on the direction
    bool relative = false;     // adds the direction of the emitter's own movement
    float speedMin = 0.0f;
    float speedMax = 0.0f;
    float gravityMin = 0.0f;
    float gravityMax = 0.0f;
    float radialAccelMin = 0.0f;
    float radialAccelMax = 0.0f;
    float tangentialAccelMin = 0.0f;
    float tangentialAccelMax = 0.0f;
    float sizeStart = 0.0f;
    float sizeEnd = 0.0f;
    float sizeVariation = 0.0f;
    float spinStart = 0.0f;
    float spinEnd = 0.0f;
    float spinVariation = 0.0f;
    ParticleColor colorStart;  // a negative red keeps the sprite's own colour
    ParticleColor colorEnd;
    float colorVariation = 0.0f;
    float alphaVariation = 0.0f;
};

constexpr size_t kParticleDefinitionBytes = 128;

// Why a definition's bytes were refused.
enum class ParticleDefinitionError {
    kNone,
    kTooShort,  // fewer than kParticleDefinitionBytes bytes
    kNotFinite, // a number is NaN or infinite
};

// Decodes the first 128 bytes into `definition` (the sprite is left as it
// is). On an error `definition` is not changed. Bytes beyond the first 128
// are ignored.
ParticleDefinitionError DecodeParticleDefinition(const void* bytes, size_t size,
                                                 ParticleDefinition& definition);

} // namespace wf

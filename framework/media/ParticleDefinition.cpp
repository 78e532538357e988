/*
 * Decodes the 128-byte little-endian file form of a particle definition, independent of the host's
 * byte order and struct layout. Integers are assembled byte by byte, and floats are those bits
 * copied into a float; each float must be finite. Fields are collected in a local copy that keeps
 * the caller's sprite, and the caller's definition is assigned only after every check passes.
 */
#include "framework/media/ParticleDefinition.h"

#include <cmath>
#include <cstring>

namespace wf {
namespace {

uint32_t ReadUint32(const unsigned char* bytes, size_t offset)
{
    // Lowest byte first: bytes 10 27 00 00 (hex) give 0x2710 = 10000.
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

float ReadFloat(const unsigned char* bytes, size_t offset)
{
    const uint32_t bits = ReadUint32(bytes, offset);
    float value;
    // memcpy moves the bits without an aliasing cast; the bits 0x3F800000 come out as 1.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

ParticleDefinitionError DecodeParticleDefinition(const void* data, size_t size,
                                                 ParticleDefinition& definition)
{
    if (!data || size < kParticleDefinitionBytes)
        return ParticleDefinitionError::kTooShort;
    const auto* bytes = static_cast<const unsigned char*>(data);

    ParticleDefinition decoded;
    decoded.sprite = definition.sprite;
    // The four bytes right after the placeholder.
    decoded.emission = static_cast<int32_t>(ReadUint32(bytes, 4));
    // Any nonzero byte means true.
    decoded.relative = bytes[28] != 0;

    // Every float field with its offset; the reserved bytes 29..31 and the
    // placeholder at 0 are skipped.
    struct FloatField {
        size_t offset;
        // A pointer to member, so one loop fills every float field of decoded.
        float ParticleDefinition::*field;
    };
    static constexpr FloatField kFloats[] = {
        {8, &ParticleDefinition::lifetime},
        {12, &ParticleDefinition::particleLifeMin},
        {16, &ParticleDefinition::particleLifeMax},
        {20, &ParticleDefinition::direction},
        {24, &ParticleDefinition::spread},
        {32, &ParticleDefinition::speedMin},
        {36, &ParticleDefinition::speedMax},
        {40, &ParticleDefinition::gravityMin},
        {44, &ParticleDefinition::gravityMax},
        {48, &ParticleDefinition::radialAccelMin},
        {52, &ParticleDefinition::radialAccelMax},
        {56, &ParticleDefinition::tangentialAccelMin},
        {60, &ParticleDefinition::tangentialAccelMax},
        {64, &ParticleDefinition::sizeStart},
        {68, &ParticleDefinition::sizeEnd},
        {72, &ParticleDefinition::sizeVariation},
        {76, &ParticleDefinition::spinStart},
        {80, &ParticleDefinition::spinEnd},
        {84, &ParticleDefinition::spinVariation},
        {120, &ParticleDefinition::colorVariation},
        {124, &ParticleDefinition::alphaVariation},
    };
    for (const FloatField& entry : kFloats) {
        const float value = ReadFloat(bytes, entry.offset);
        // The first bad number ends decoding before anything reaches definition.
        if (!std::isfinite(value))
            return ParticleDefinitionError::kNotFinite;
        decoded.*entry.field = value;
    }
    ParticleColor* colors[] = {&decoded.colorStart, &decoded.colorEnd};
    for (size_t c = 0; c < 2; ++c) {
        float channels[4];
        for (size_t i = 0; i < 4; ++i) {
            // Start colour at 88..103 and end colour at 104..119, each as r, g, b, a; the end
            // alpha sits at 88 + 16 + 12 = 116.
            channels[i] = ReadFloat(bytes, 88 + 16 * c + 4 * i);
            if (!std::isfinite(channels[i]))
                return ParticleDefinitionError::kNotFinite;
        }
        *colors[c] = ParticleColor{channels[0], channels[1], channels[2], channels[3]};
    }
    definition = decoded;
    return ParticleDefinitionError::kNone;
}

} // namespace wf

#pragma once

// Particle definition files written by tests: 128 little-endian bytes, each
// field put at its offset by hand (not through the decoder's own tables).

#include "foundation/Pointer.h"
#include "render/Animation.h"

#include "tests/foundation/FileTestSupport.h"
#include "tests/render/MemoryTexture.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace particletest {

class DefinitionBytes {
public:
    DefinitionBytes& Int(size_t offset, int32_t value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Bits(offset, bits);
    }
    DefinitionBytes& Float(size_t offset, float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Bits(offset, bits);
    }
    DefinitionBytes& Byte(size_t offset, int value)
    {
        bytes[offset] = static_cast<char>(value);
        return *this;
    }
    DefinitionBytes& Bits(size_t offset, uint32_t bits)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        return *this;
    }

    std::string bytes = std::string(128, '\0');
};

// Offsets of the fields the tests set.
enum Offset : size_t {
    kEmission = 4,
    kLifetime = 8,
    kLifeMin = 12,
    kLifeMax = 16,
    kDirection = 20,
    kSpread = 24,
    kRelative = 28,
    kSpeedMin = 32,
    kSpeedMax = 36,
    kGravityMin = 40,
    kGravityMax = 44,
    kSizeStart = 64,
    kSizeEnd = 68,
    kColorStart = 88,
    kColorEnd = 104,
};

// Still particles of size 1 living `life` seconds, white and opaque, emitted
// at `rate` per second for `lifetime` seconds (-1 endless).
inline DefinitionBytes StillParticles(int32_t rate, float lifetime, float life)
{
    DefinitionBytes d;
    d.Int(kEmission, rate).Float(kLifetime, lifetime).Float(kLifeMin, life).Float(kLifeMax, life);
    d.Float(kSizeStart, 1.0f).Float(kSizeEnd, 1.0f);
    for (int i = 0; i < 4; ++i)
        d.Float(kColorStart + 4 * i, 1.0f).Float(kColorEnd + 4 * i, 1.0f);
    return d;
}

// A folder of definition files and a sprite without a device.
class ParticleFiles {
public:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        folder.AddFile(name, bytes);
        return folder / name;
    }
    std::string Write(const std::string& name, const DefinitionBytes& definition)
    {
        return Write(name, definition.bytes);
    }

    testfiles::TempFolder folder;
    ph::Pointer<test::MemoryTexture> texture =
        ph::AdoptReference(new test::MemoryTexture(8, 8, 8, 8));
    ph::Pointer<pr::Animation> sprite =
        ph::AdoptReference(new pr::Animation(texture.Get(), 1, 1.0f, 0, 0, 8, 8));
};

} // namespace particletest

// particlegen <output folder>
//
// Writes the demo game's particle definitions: 128 bytes each, every field
// little-endian at its fixed offset (the layout the game's particle systems
// read). The output is the same on every run; the files are committed under
// data/particles/.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Color {
    float r, g, b, a;
};

// One definition, in the order of the file's fields.
struct Definition {
    int32_t emission;   // particles per second
    float lifetime;     // seconds, -1 endless
    float lifeMin, lifeMax;
    float direction;    // radians, 0 = up
    float spread;       // radians
    bool relative;
    float speedMin, speedMax;
    float gravityMin, gravityMax;
    float radialMin, radialMax;
    float tangentialMin, tangentialMax;
    float sizeStart, sizeEnd, sizeVariation;
    float spinStart, spinEnd, spinVariation;
    Color colorStart, colorEnd;
    float colorVariation, alphaVariation;
};

class Writer {
public:
    void U32(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
    }
    void F32(size_t offset, float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(offset, bits);
    }
    void Colour(size_t offset, const Color& c)
    {
        F32(offset, c.r);
        F32(offset + 4, c.g);
        F32(offset + 8, c.b);
        F32(offset + 12, c.a);
    }

    unsigned char bytes[128] = {};
};

bool Write(const std::string& path, const Definition& d)
{
    Writer w;
    // Bytes 0..3 are replaced by the sprite in memory; 29..31 are reserved.
    w.U32(4, static_cast<uint32_t>(d.emission));
    w.F32(8, d.lifetime);
    w.F32(12, d.lifeMin);
    w.F32(16, d.lifeMax);
    w.F32(20, d.direction);
    w.F32(24, d.spread);
    w.bytes[28] = d.relative ? 1 : 0;
    w.F32(32, d.speedMin);
    w.F32(36, d.speedMax);
    w.F32(40, d.gravityMin);
    w.F32(44, d.gravityMax);
    w.F32(48, d.radialMin);
    w.F32(52, d.radialMax);
    w.F32(56, d.tangentialMin);
    w.F32(60, d.tangentialMax);
    w.F32(64, d.sizeStart);
    w.F32(68, d.sizeEnd);
    w.F32(72, d.sizeVariation);
    w.F32(76, d.spinStart);
    w.F32(80, d.spinEnd);
    w.F32(84, d.spinVariation);
    w.Colour(88, d.colorStart);
    w.Colour(104, d.colorEnd);
    w.F32(120, d.colorVariation);
    w.F32(124, d.alphaVariation);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(w.bytes, 1, sizeof w.bytes, file) == sizeof w.bytes;
    return std::fclose(file) == 0 && written;
}

// A short burst of gold sparks thrown upward that fall back and cool to red:
// the chest in the study opening.
Definition Sparks()
{
    Definition d = {};
    d.emission = 260;
    d.lifetime = 0.35f;
    d.lifeMin = 0.7f;
    d.lifeMax = 1.3f;
    d.direction = 0.0f;
    d.spread = 1.7f;
    d.speedMin = 180.0f;
    d.speedMax = 340.0f;
    d.gravityMin = 260.0f;
    d.gravityMax = 360.0f;
    d.tangentialMin = -30.0f;
    d.tangentialMax = 30.0f;
    d.sizeStart = 0.6f;
    d.sizeEnd = 0.1f;
    d.sizeVariation = 0.4f;
    d.spinStart = 0.0f;
    d.spinEnd = 3.0f;
    d.spinVariation = 0.5f;
    d.colorStart = {1.0f, 0.88f, 0.45f, 1.0f};
    d.colorEnd = {1.0f, 0.35f, 0.08f, 0.0f};
    d.colorVariation = 0.3f;
    return d;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: particlegen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Step {
        const char* name;
        Definition (*make)();
    };
    const Step steps[] = {
        {"sparks.particle", Sparks},
    };
    for (const Step& step : steps) {
        if (!Write(folder + "/" + step.name, step.make())) {
            std::fprintf(stderr, "particlegen: cannot write %s into %s\n", step.name, folder.c_str());
            return 1;
        }
    }
    return 0;
}

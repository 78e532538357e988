// moviegen <output folder>
//
// Paints the demo game's intro movie and its soundtrack: four seconds of
// dawn over the moor (the sky brightening, the moon sinking, hills drifting
// past, fog over the manor on its hill), faded in from black and out to
// black, with a low drone and two bell strokes. Writes intro.ogv (Ogg
// Theora, 512 x 384, 25 frames per second) and intro.ogg (Ogg Vorbis). The
// output is the same on every run; both files are committed under
// data/movies/.
#include "TheoraWriter.h"

#include <ogg/ogg.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kFps = 25;
constexpr float kSeconds = 4.0f;
constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A smooth value noise in one dimension, repeatable.
float Noise(float x)
{
    auto hash = [](int i) {
        uint32_t h = uint32_t(i) * 747796405u + 2891336453u;
        h = ((h >> ((h >> 28) + 4)) ^ h) * 277803737u;
        return float((h >> 22) ^ h) / 4294967295.0f;
    };
    const int i = int(std::floor(x));
    const float f = x - float(i);
    const float u = f * f * (3 - 2 * f);
    return hash(i) + (hash(i + 1) - hash(i)) * u;
}

// The ridge line of a hill layer at x (pixels from the top).
float Ridge(float x, float base, float height, float scale, float seed)
{
    return base - height * (0.6f * Noise(x / scale + seed) + 0.4f * Noise(x / (scale * 0.37f) + seed * 3));
}

Rgb Pixel(float x, float y, float time)
{
    const float dawn = time / kSeconds;
    // Sky: indigo overhead, amber at the horizon, both lighter as dawn comes.
    const float height = y / kHeight;
    const Rgb top = Mix({0.05f, 0.05f, 0.16f}, {0.16f, 0.18f, 0.36f}, dawn);
    const Rgb horizon = Mix({0.55f, 0.30f, 0.25f}, {0.95f, 0.62f, 0.36f}, dawn);
    Rgb colour = Mix(top, horizon, SmoothStep(0.0f, 0.72f, height));

    // The moon, sinking to the right, with its glow.
    const float mx = 380 + 20 * dawn, my = 90 + 40 * dawn;
    const float d = std::hypot(x - mx, y - my);
    const float glow = std::exp(-d * d / (2 * 55.0f * 55.0f)) * 0.35f * (1 - 0.5f * dawn);
    colour = {colour.r + glow, colour.g + glow * 0.95f, colour.b + glow * 0.8f};
    if (d < 22)
        colour = Mix(colour, {0.98f, 0.95f, 0.85f}, SmoothStep(22, 20, d) * (1 - 0.4f * dawn));

    // Far hills with the manor, then the near moor drifting faster.
    const float pan = time * 14;
    const float far = Ridge(x + pan * 0.5f, 280, 60, 140, 1.7f);
    const float manorX = 150 - pan * 0.5f;
    const bool manor = (x > manorX && x < manorX + 70 && y > far - 46 && y < far + 4) ||
                       (x > manorX + 8 && x < manorX + 62 && y > far - 46 - (31 - std::abs(x - manorX - 35)) * 0.6f &&
                        y <= far - 46) ||
                       (x > manorX + 50 && x < manorX + 58 && y > far - 70 && y <= far - 46);
    if (y > far || manor) {
        colour = Mix({0.08f, 0.07f, 0.13f}, {0.20f, 0.17f, 0.24f}, dawn);
        // Two lit windows that flicker a little.
        const float flicker = 0.85f + 0.15f * Noise(time * 6);
        for (float wx : {manorX + 16, manorX + 44})
            if (manor && x > wx && x < wx + 6 && y > far - 34 && y < far - 24)
                colour = {0.95f * flicker, 0.70f * flicker, 0.30f * flicker};
    }
    // Fog along the far hills' feet.
    const float fog = SmoothStep(40, 0, std::abs(y - 300)) *
                      (0.35f + 0.3f * Noise(x / 60 + time * 0.8f)) * (0.6f + 0.4f * dawn);
    colour = Mix(colour, {0.70f, 0.66f, 0.72f}, fog);
    const float near = Ridge(x + pan * 1.6f, 350, 50, 110, 5.3f);
    if (y > near)
        colour = Mix({0.03f, 0.03f, 0.05f}, {0.10f, 0.08f, 0.10f}, dawn);

    // In from black, out to black.
    const float fade = SmoothStep(0.0f, 0.6f, time) * SmoothStep(kSeconds, kSeconds - 0.6f, time);
    return {colour.r * fade, colour.g * fade, colour.b * fade};
}

bool WriteMovie(const std::string& path)
{
    moviegen::TheoraWriter::Format format;
    format.width = kWidth;
    format.height = kHeight;
    format.fpsNumerator = kFps;
    format.quality = 30;
    moviegen::TheoraWriter writer(format);
    moviegen::YuvPicture picture(kWidth, kHeight);
    const int frames = int(kSeconds * kFps);
    for (int n = 0; n < frames && writer.Ok(); ++n) {
        const float time = float(n) / kFps;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = Pixel(float(x) + 0.5f, float(y) + 0.5f, time);
                auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
                picture.SetRgb(x, y, byte(c.r), byte(c.g), byte(c.b));
            }
        if (!writer.AddFrame(picture))
            return false;
    }
    return writer.Finish() && writer.WriteFile(path);
}

// The Vorbis writer numbers its stream from the clock; a fixed number (and
// the page checksums that cover it) makes the file the same on every run.
bool FixStreamSerial(const std::string& path, uint32_t serial)
{
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S')
            return false;
        const size_t headerSize = 27 + bytes[at + 26];
        if (at + headerSize > bytes.size())
            return false;
        size_t bodySize = 0;
        for (size_t i = 27; i < headerSize; ++i)
            bodySize += bytes[at + i];
        if (at + headerSize + bodySize > bytes.size())
            return false;
        for (int i = 0; i < 4; ++i)
            bytes[at + 14 + size_t(i)] = static_cast<unsigned char>(serial >> (8 * i));
        ogg_page page;
        page.header = &bytes[at];
        page.header_len = long(headerSize);
        page.body = &bytes[at + headerSize];
        page.body_len = long(bodySize);
        ogg_page_checksum_set(&page);
        at += headerSize + bodySize;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return at == bytes.size() && bool(out);
}

bool WriteSoundtrack(const std::string& path)
{
    const int rate = 22050;
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    double quality = 0.2;
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const int count = int(kSeconds * rate);
    std::vector<float> samples(size_t(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / rate;
        const float swell = SmoothStep(0.0f, 1.2f, t) * SmoothStep(kSeconds, kSeconds - 0.8f, t);
        float s = 0.18f * std::sin(2 * kPi * 55 * t) + 0.10f * std::sin(2 * kPi * 82.5f * t) +
                  0.05f * std::sin(2 * kPi * 110.3f * t);
        s *= swell * (0.8f + 0.2f * std::sin(2 * kPi * 0.25f * t));
        // Two bell strokes: a few inharmonic partials dying away.
        for (float strike : {1.0f, 2.3f}) {
            const float since = t - strike;
            if (since < 0)
                continue;
            const float decay = std::exp(-since * 1.6f);
            for (auto [frequency, gain] : {std::pair{392.0f, 0.16f}, {588.0f, 0.07f}, {940.0f, 0.04f}})
                s += gain * decay * std::sin(2 * kPi * frequency * since);
        }
        samples[size_t(i)] = s * SmoothStep(kSeconds, kSeconds - 0.3f, t);
    }
    const bool written = sf_writef_float(file, samples.data(), count) == count;
    return sf_close(file) == 0 && written && FixStreamSerial(path, 0x1d7e0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: moviegen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteMovie(folder + "/intro.ogv")) {
        std::fprintf(stderr, "moviegen: cannot write %s/intro.ogv\n", folder.c_str());
        return 1;
    }
    if (!WriteSoundtrack(folder + "/intro.ogg")) {
        std::fprintf(stderr, "moviegen: cannot write %s/intro.ogg\n", folder.c_str());
        return 1;
    }
    return 0;
}

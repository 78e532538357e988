/*
 * Builds mono float sound at kRate samples per second. AddNote and AddClick mix into the buffer,
 * growing it with silence as needed, so calls layer at their own start times. AddEcho and
 * Normalise then act in place on whatever the buffer holds, and WriteSound hands it to libsndfile.
 * Normalise scales by the peak present when it is called, so anything added afterwards is left
 * unscaled.
 */
#include "Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soundgen {

void AddNote(std::vector<float>& buffer, const Note& note)
{
    // Start and length truncate to whole samples; 0.09 s gives 1984 samples (from 1984.5).
    const auto first = static_cast<size_t>(note.start * kRate);
    const auto count = static_cast<size_t>(note.length * kRate);
    if (buffer.size() < first + count)
        buffer.resize(first + count, 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double level = 1.0;
        // The linear attack ramp and the release fade multiply where they overlap, so very short
        // notes never reach full level.
        if (t < note.attack)
            level = t / note.attack;
        const double untilEnd = note.length - t;
        if (untilEnd < note.release)
            level *= std::max(0.0, untilEnd / note.release);
        const double progress = static_cast<double>(i) / static_cast<double>(count);
        // The pitch factor moves exponentially from 1 to glide; 660 Hz with glide 0.7 ends near
        // 462 Hz.
        const double glide = std::pow(note.glide, progress);
        const double vibrato = 1.0 + note.vibratoDepth * std::sin(2.0 * M_PI * note.vibratoRate * t);
        // Accumulating phase keeps the waveform continuous while glide and vibrato change the
        // frequency; harmonic n uses n times this phase.
        phase += 2.0 * M_PI * note.frequency * glide * vibrato / kRate;
        double sample = 0.0;
        for (size_t h = 0; h < note.harmonics.size(); ++h)
            sample += note.harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
        buffer[first + i] += static_cast<float>(note.amplitude * level * sample);
    }
}

void AddClick(std::vector<float>& buffer, double start, double length, double amplitude,
              uint32_t seed)
{
    const auto first = static_cast<size_t>(start * kRate);
    const auto count = static_cast<size_t>(length * kRate);
    if (buffer.size() < first + count)
        buffer.resize(first + count, 0.0f);
    uint32_t state = seed;
    double low = 0.0;
    for (size_t i = 0; i < count; ++i) {
        // A linear congruential step whose unsigned arithmetic wraps modulo 2^32, so a seed always
        // yields the same noise.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits are mapped to the range [-1, 1).
        const double noise = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        low += 0.35 * (noise - low); // soften the hiss
        const double decay = std::exp(-6.0 * static_cast<double>(i) / static_cast<double>(count));
        buffer[first + i] += static_cast<float>(amplitude * decay * low);
    }
}

void AddEcho(std::vector<float>& buffer, double delay, double feedback)
{
    const auto offset = static_cast<size_t>(delay * kRate);
    // Ascending order lets echoed samples echo again, giving decaying repeats; the buffer is not
    // extended, so repeats past its end are lost.
    for (size_t i = offset; i < buffer.size(); ++i)
        buffer[i] += static_cast<float>(feedback) * buffer[i - offset];
}

void Normalise(std::vector<float>& buffer, double peak)
{
    float highest = 0.0f;
    for (float sample : buffer)
        highest = std::max(highest, std::fabs(sample));
    // An empty or silent buffer is left as it is, avoiding division by zero.
    if (highest <= 0.0f)
        return;
    const auto factor = static_cast<float>(peak / highest);
    for (float& sample : buffer)
        sample *= factor;
}

double NoteFrequency(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

bool WriteSound(const std::string& path, const std::vector<float>& buffer)
{
    // The extension match is case-sensitive; every other path is written as WAV.
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    SF_INFO info = {};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // A null handle makes sf_strerror report the failed open.
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (ogg) {
        double quality = 0.3;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    }
    const auto frames = static_cast<sf_count_t>(buffer.size());
    // With one channel, frames equal samples; the file is closed even after a short write.
    const bool written = sf_writef_float(file, buffer.data(), frames) == frames;
    sf_close(file);
    return written;
}

} // namespace soundgen

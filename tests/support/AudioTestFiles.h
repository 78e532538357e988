#pragma once
// Helpers for audio tests: a temporary folder, generated tone files and
// level measurements over what a loopback device rendered.

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/Pointer.h"
#include "platform/AudioDevice.h"
#include "tests/foundation/FileTestSupport.h"

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

// Takes over the creation reference of a new counted object.
template <class T>
ph::Pointer<T> Adopt(T* object)
{
    return ph::AdoptReference(object);
}

// A fresh folder under the test temporary folder, removed with its contents
// at the end of the test.
class TempFolder : public testfiles::TempFolder {
public:
    // With a trailing "/".
    std::string Base() const { return path(); }
    std::string Path(const std::string& name) const { return *this / name; }
};

// Points the process-wide file system's base path at a folder while it
// exists, as the start-up points it at the program's folder.
class BasePathScope {
public:
    explicit BasePathScope(const std::string& basePath)
        : previous_(ph::FileSystem::Instance()->GetBasePath())
    {
        ph::FileSystem::Instance()->SetBasePath(basePath);
    }
    ~BasePathScope() { ph::FileSystem::Instance()->SetBasePath(previous_); }
    BasePathScope(const BasePathScope&) = delete;
    BasePathScope& operator=(const BasePathScope&) = delete;

private:
    std::string previous_;
};

struct Tone {
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    int sampleRate = 44100;
    int channels = 2;
    double seconds = 1.0;
    double frequency = 441.0;
    double amplitude = 0.5;
};

inline double ToneSample(const Tone& tone, int64_t frame)
{
    return tone.amplitude * std::sin(2.0 * M_PI * tone.frequency * frame / tone.sampleRate);
}

inline bool WriteTone(const std::string& path, const Tone& tone)
{
    SF_INFO info = {};
    info.samplerate = tone.sampleRate;
    info.channels = tone.channels;
    info.format = tone.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const int64_t frames = static_cast<int64_t>(tone.seconds * tone.sampleRate);
    std::vector<float> samples(static_cast<size_t>(frames * tone.channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < tone.channels; ++c)
            samples[static_cast<size_t>(i * tone.channels + c)] = static_cast<float>(ToneSample(tone, i));
    bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

// Keeps the first `fraction` of a file's bytes.
inline void TruncateFile(const std::string& path, double fraction)
{
    auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, static_cast<uintmax_t>(size * fraction));
}

inline void WriteText(const std::string& path, const std::string& text)
{
    testfiles::WriteFile(path, text);
}

// Interleaved stereo samples rendered by a loopback device.
inline std::vector<float> Render(AudioDevice* device, double seconds)
{
    int frames = static_cast<int>(seconds * device->GetSampleRate() + 0.5);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    device->RenderSamples(out.data(), frames);
    return out;
}

// Root mean square over both channels of frames [from, from + count).
inline double Rms(const std::vector<float>& stereo, size_t from, size_t count)
{
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = from * 2; i < (from + count) * 2 && i < stereo.size(); ++i, ++n)
        sum += double(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

inline double Rms(const std::vector<float>& stereo)
{
    return Rms(stereo, 0, stereo.size() / 2);
}

// Collects the log lines written while it exists.
class LogCapture : public testfiles::LogCapture {
public:
    const std::vector<std::string>& Lines() const { return lines(); }
    bool Contains(const std::string& text) const
    {
        for (const std::string& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace audiotest

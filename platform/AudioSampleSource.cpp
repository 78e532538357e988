#include "platform/AudioSampleSource.h"

#include "foundation/Log.h"
#include "foundation/RegularFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// libsndfile shortens a WAV or AIFF whose data chunk runs past the end of the
// file without reporting an error; its header log is the only trace, as a
// line "data : <declared> (should be <found>)".
bool DataChunkIsCut(SNDFILE* file)
{
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof(log) - 1);
    for (const char* line = log; line && *line;) {
        const char* end = std::strchr(line, '\n');
        ph::string text(line, end ? end - line : std::strlen(line));
        if (text.compare(0, 4, "data") == 0 && text.find("(should be") != ph::string::npos)
            return true;
        line = end ? end + 1 : nullptr;
    }
    return false;
}

} // namespace

AudioSampleSource* AudioSampleSource::Open(const ph::string& path)
{
    // Opening a FIFO would wait for a writer.
    if (!ph::IsRegularFile(path)) {
        PH_LOG(ph::kLogError) << "audio file cannot be opened " << path << ": not a regular file";
        return nullptr;
    }
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        PH_LOG(ph::kLogError) << "audio file cannot be opened " << path << ": "
                              << sf_strerror(nullptr);
        return nullptr;
    }
    const char* problem = nullptr;
    if (info.channels < 1 || info.channels > 2)
        problem = "only mono and stereo are played";
    else if (info.samplerate <= 0)
        problem = "no sample rate";
    else if (DataChunkIsCut(file))
        problem = "the file is truncated";
    if (problem) {
        PH_LOG(ph::kLogError) << "audio file cannot be played " << path << ": " << problem;
        sf_close(file);
        return nullptr;
    }
    AudioSampleSource* source =
        new AudioSampleSource(file, path, info.samplerate, info.channels, info.frames);

    // Decode the first block now, so a file whose data is broken from the start
    // fails here rather than as silence later.
    int16_t probe[2 * 256];
    int64_t probed = info.frames > 0 ? source->ReadFrames(probe, 256) : 1;
    if (probed <= 0) {
        PH_LOG(ph::kLogError) << "audio file cannot be decoded " << path << ": "
                              << (probed == 0 ? ph::string("no audio data") : source->GetLastError());
        source->Release();
        return nullptr;
    }
    if (!source->Seek(0)) {
        PH_LOG(ph::kLogError) << "audio file cannot be rewound " << path << ": "
                              << source->GetLastError();
        source->Release();
        return nullptr;
    }
    return source;
}

AudioSampleSource::AudioSampleSource(sf_private_tag* file, const ph::string& path,
                                     int sampleRate, int channels, int64_t frameCount)
    : file_(file), path_(path), sampleRate_(sampleRate), channels_(channels),
      frameCount_(frameCount)
{
}

AudioSampleSource::~AudioSampleSource()
{
    sf_close(file_);
}

int64_t AudioSampleSource::ReadFrames(int16_t* out, int64_t frames)
{
    // Read as floats: every format then comes at its own level (libsndfile
    // would either truncate float data read as integers, or scale it to the
    // file's peak), and the conversion below clips instead of wrapping.
    const size_t samples = static_cast<size_t>(frames * channels_);
    if (floats_.size() < samples)
        floats_.resize(samples);
    sf_count_t read = sf_readf_float(file_, floats_.data(), frames);
    for (size_t i = 0, n = static_cast<size_t>(std::max<sf_count_t>(read, 0) * channels_); i < n; ++i) {
        float value = std::clamp(floats_[i], -1.0f, 1.0f) * 32767.0f;
        out[i] = static_cast<int16_t>(std::lrint(value));
    }
    if (read < frames && sf_error(file_) != SF_ERR_NO_ERROR)
        return read > 0 ? read : -1;
    return read;
}

bool AudioSampleSource::Seek(int64_t frame)
{
    return sf_seek(file_, frame, SEEK_SET) == frame;
}

ph::string AudioSampleSource::GetLastError() const
{
    return sf_strerror(file_);
}

#include "platform/AudioDevice.h"

#include "foundation/Log.h"
#include "platform/AudioSampleSource.h"
#include "platform/AudioStream.h"
#include "platform/AudioStreamPump.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace {

LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

// Decodes a whole file. A file that ends before the length its header
// declares, or whose data cannot be decoded, gives false. The buffer grows
// with what is decoded: the declared length is only a claim of the file's
// header and must not decide how much memory is taken.
bool DecodeWhole(AudioSampleSource* source, std::vector<int16_t>& pcm)
{
    const int channels = source->GetChannelCount();
    const int64_t declared = source->GetFrameCount();
    const int64_t chunk = 16384;
    int64_t total = 0;
    for (;;) {
        pcm.resize(static_cast<size_t>((total + chunk) * channels));
        int64_t read = source->ReadFrames(pcm.data() + total * channels, chunk);
        if (read < 0) {
            PH_LOG(ph::kLogError) << "audio file cannot be decoded " << source->GetPath() << ": "
                                  << source->GetLastError();
            return false;
        }
        total += read;
        if (read == 0)
            break;
    }
    pcm.resize(static_cast<size_t>(total * channels));
    pcm.shrink_to_fit();
    if (declared > 0 && total < declared) {
        PH_LOG(ph::kLogError) << "audio file cannot be played " << source->GetPath()
                              << ": the file is truncated";
        return false;
    }
    return true;
}

} // namespace

AudioDevice* AudioDevice::OpenDefault()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return new AudioDevice(device, context, false, rate);
}

AudioDevice* AudioDevice::OpenLoopback(int sampleRate)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !renderSamples)
        return nullptr;
    ALCdevice* device = openLoopback(nullptr);
    if (!device)
        return nullptr;
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_FREQUENCY, sampleRate,
        0,
    };
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return new AudioDevice(device, context, true, sampleRate);
}

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate)
    : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate)
{
    AudioStreamPump::AddDevice();
}

AudioDevice::~AudioDevice()
{
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        if (alcGetCurrentContext() == context_)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    AudioStreamPump::RemoveDevice();
}

void AudioDevice::MakeCurrentLocked() const
{
    if (alcGetCurrentContext() != context_)
        alcMakeContextCurrent(context_);
}

AudioStream* AudioDevice::OpenSound(AudioSampleSource* source, bool streaming)
{
    if (!source)
        return nullptr;
    std::vector<int16_t> pcm;
    int64_t length = source->GetFrameCount();
    if (!streaming) {
        if (!DecodeWhole(source, pcm))
            return nullptr;
        length = static_cast<int64_t>(pcm.size()) / source->GetChannelCount();
    }
    AudioStream* stream = new AudioStream(this, streaming ? source : nullptr, std::move(pcm),
                                          source->GetChannelCount(), source->GetSampleRate(),
                                          std::max<int64_t>(length, 0));
    bool created;
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        created = stream->CreateLocked();
    }
    if (!created) {
        PH_LOG(ph::kLogError) << "audio output has no room for " << source->GetPath();
        stream->Release();
        return nullptr;
    }
    return stream;
}

void AudioDevice::RenderSamples(float* out, int frames)
{
    if (!loopback_ || !renderSamples)
        return;
    // Small steps with a refill before each, as the worker would do in real
    // time, so a streamed sound never runs dry inside one step.
    const int kStep = 1024;
    std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
    MakeCurrentLocked();
    for (int done = 0; done < frames;) {
        int count = std::min(kStep, frames - done);
        AudioStreamPump::ServiceStreams(this);
        MakeCurrentLocked();
        renderSamples(device_, out + 2 * done, count);
        done += count;
    }
}

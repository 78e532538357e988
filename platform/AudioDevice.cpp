/*
 * Opens an OpenAL output, either the default device or a loopback one through the
 * ALC_SOFT_loopback extension, and holds device and context in a reference-counted object.
 * Construction registers with AudioStreamPump and destruction unregisters. Context work in the
 * destructor and in RenderSamples runs under the pump's lock. On a loopback device RenderSamples
 * drives the mix by hand and services streams between steps.
 */
#include "platform/AudioDevice.h"

#include "platform/AudioStreamPump.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace {

// Fetched by OpenLoopback and shared by all loopback devices; RenderSamples does nothing while it
// is null.
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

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
    // A failed query leaves the rate at 0.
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
        // Unset first if current, so no destroyed context stays current.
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

void AudioDevice::RenderSamples(float* out, int frames)
{
    if (!loopback_ || !renderSamples)
        return;
    // Small steps with a refill before each, as the worker would do in real
    // time, so a streamed sound never runs dry inside one step.
    const int kStep = 1024;
    std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
    MakeCurrentLocked();
    // Stereo frames are two floats, hence out + 2 x done; 2500 frames go in steps of 1024, 1024
    // and 452.
    for (int done = 0; done < frames;) {
        int count = std::min(kStep, frames - done);
        AudioStreamPump::ServiceStreams(this);
        // Made current again after servicing, so the mix targets this device's context.
        MakeCurrentLocked();
        renderSamples(device_, out + 2 * done, count);
        done += count;
    }
}

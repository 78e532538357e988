#pragma once

#include "foundation/RefCounter.h"

#include <cstdint>

struct ALCdevice_struct;
struct ALCcontext_struct;

// One audio output with its mixing context. Every stream opened on a device
// (AudioStream::Open) holds a reference to it, so the device and its context
// stay until the last stream is gone even when its opener has let go. The
// device does not know its streams: the pump refills them.
class AudioDevice : public ph::RefCounter {
public:
    // The system's default output. Null when there is none (no sound card, or
    // no usable backend). The result has a count of 1.
    static AudioDevice* OpenDefault();

    // A device that plays into memory: nothing is heard, and RenderSamples
    // mixes on request. Tests use it to check what would have been heard.
    // Stereo float output at `sampleRate`. Null when unavailable.
    static AudioDevice* OpenLoopback(int sampleRate);

    ~AudioDevice() override;

    bool IsLoopback() const { return loopback_; }
    int GetSampleRate() const { return sampleRate_; }

    // Loopback devices only: mixes the next `frames` frames of interleaved
    // stereo floats into `out`, refilling streamed sounds as it goes, exactly
    // as if that much time had passed on a real output.
    void RenderSamples(float* out, int frames);

    // With the layer's lock held: makes this device's context the current one.
    void MakeCurrentLocked() const;

private:
    AudioDevice(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, int sampleRate);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    bool loopback_;
    int sampleRate_;
};

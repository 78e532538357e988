#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"
#include "platform/AudioStreamPump.h"

#include <cstdint>
#include <vector>

class AudioDevice;
class AudioSampleSource;

// One playable sound on a device. Positions are in sample frames of the
// sound's own rate.
//
// Playback state, as the audio manager relies on it:
//  - Stop pauses: the position stays where it was; Play continues from it.
//  - Play on a playing sound changes nothing.
//  - Reset and SetPosition move the position and keep playing or stopped.
//  - A sound that reaches its end by itself (repeat off) reads as not
//    playing and is back at 0.
//  - With repeat on, the position wraps to 0 at the end and playing goes on.
// Decoding runs ahead of the output in a queue of a few small buffers, which
// the layer's worker thread keeps filled, so playback does not depend on the
// caller calling in regularly. All operations are for one thread (the
// caller's); the worker only shares state under the layer's lock.
class AudioStream : public ph::RefCounter, public AudioStreamPump::Stream {
public:
    // A sound on `device` fed from `source`: streamed (decoded while it
    // plays, for long music) or loaded whole (decoded now; a file that cannot
    // be decoded to its end writes an error line and gives null). It starts
    // stopped at position 0.
    static ph::Pointer<AudioStream> Open(AudioDevice* device, AudioSampleSource* source,
                                         bool streaming);

    ~AudioStream() override;

    void Play();
    void Stop();
    bool IsPlaying();
    void Reset();

    void SetRepeat(bool repeat);
    bool GetRepeat() const { return repeat_; }

    // Clamped to [0, 1].
    void SetVolume(float volume);
    float GetVolume() const { return volume_; }

    // Clamped to [0, length].
    void SetPosition(int64_t frame);
    int64_t GetPosition();

    int64_t GetLength() const { return length_; }
    int GetSampleRate() const { return sampleRate_; }
    const AudioDevice* GetDevice() const override { return device_.Get(); }

    // With the layer's lock held (the worker, a loopback render): unqueues what
    // was played, decodes into the free buffers, restarts a queue that ran dry
    // and notices the end of the sound.
    void ServiceLocked() override;

private:

    struct QueuedBuffer {
        unsigned int buffer;
        int64_t start; // position of its first frame
        int64_t frames;
        bool wraps;    // holds the end of the sound and the start after it
    };

    // Streamed: frames come from `source`; loaded whole: from `pcm`.
    AudioStream(AudioDevice* device, AudioSampleSource* source, std::vector<int16_t> pcm,
                int channels, int sampleRate, int64_t length);
    bool CreateLocked();

    int64_t ReadLocked(int16_t* out, int64_t frames);
    void SeekLocked(int64_t frame);
    void UnqueueProcessedLocked();
    void FillQueueLocked();
    void FlushQueueLocked();
    void StartLocked();
    int64_t PositionLocked();
    void LogPendingError();

    ph::Pointer<AudioDevice> device_;
    ph::Pointer<AudioSampleSource> source_;
    std::vector<int16_t> pcm_;
    int channels_;
    int sampleRate_;
    int64_t length_;

    unsigned int alSource_ = 0;
    std::vector<unsigned int> freeBuffers_;
    std::vector<QueuedBuffer> queue_;
    std::vector<int16_t> scratch_;

    bool playing_ = false;
    bool repeat_ = false;
    float volume_ = 1.0f;
    // Where a stopped sound stands.
    int64_t restPosition_ = 0;
    // Next frame to decode, and whether decoding reached the end for good.
    int64_t decodePosition_ = 0;
    bool dataEnded_ = false;
    // Frames from start to end as found by decoding; 0 until the end was seen.
    int64_t loopLength_ = 0;
    // A decoding error seen by the worker, logged on the caller's thread.
    ph::string pendingError_;
};

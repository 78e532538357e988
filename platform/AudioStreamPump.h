#pragma once

#include <mutex>

class AudioStream;

// The audio layer's process-wide lock and its one worker thread. Every OpenAL
// call and every change of a stream's queue happens under the lock, because
// the worker refills the queues of playing streams in the background: they
// keep playing while no frame runs (a modal box, an inactive window).
// The worker runs while at least one device is open.
class AudioStreamPump {
public:
    static std::mutex& GetLock();

    // Called on device creation and destruction, without the lock held.
    static void AddDevice();
    static void RemoveDevice();

    // Called with the lock held.
    static void AddStream(AudioStream* stream);
    static void RemoveStream(AudioStream* stream);
    // Refills every stream of `device` (null: of every device).
    static void ServiceStreams(const class AudioDevice* device);
};

#pragma once

#include <mutex>

class AudioDevice;

// The audio layer's process-wide lock and its one worker thread. Every OpenAL
// call and every change of a stream's queue happens under the lock, because
// the worker refills the queues of playing streams in the background: they
// keep playing while no frame runs (a modal box, an inactive window).
// The worker runs while at least one device is open.
// It knows the streams only as this interface, so that the streams and the
// device call the pump and never the other way.
class AudioStreamPump {
public:
    class Stream {
    public:
        // With the lock held: refills the stream's queue.
        virtual void ServiceLocked() = 0;
        virtual const AudioDevice* GetDevice() const = 0;

    protected:
        ~Stream() = default;
    };

    static std::mutex& GetLock();

    // Called on device creation and destruction, without the lock held.
    static void AddDevice();
    static void RemoveDevice();

    // Called with the lock held.
    static void AddStream(Stream* stream);
    static void RemoveStream(Stream* stream);
    // Refills every stream of `device` (null: of every device).
    static void ServiceStreams(const AudioDevice* device);
};

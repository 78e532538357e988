/*
 * Plays a sound through one OpenAL source fed from a small rotating set of buffers. The data is
 * either PCM decoded in full at Open or an AudioSampleSource read while playing. All state is
 * guarded by the pump's lock: most public calls take it, call ServiceLocked to reclaim played
 * buffers and refill, then act. Errors found under the lock wait in pendingError_ until
 * LogPendingError logs them outside it. decodePosition_ is where the next read starts and
 * restPosition_ the position while stopped. queue_ records each queued buffer's start and length
 * so PositionLocked can turn the source's sample offset into a frame.
 */
#include "platform/AudioStream.h"

#include "foundation/Log.h"
#include "platform/AudioDevice.h"
#include "platform/AudioSampleSource.h"
#include "platform/AudioStreamPump.h"

#include <AL/al.h>

#include <algorithm>
#include <cstring>

namespace {

// Four buffers of 4096 frames: about 0.37 s queued at 44.1 kHz, refilled
// every 10 ms by the worker.
const int kBufferCount = 4;
const int64_t kBufferFrames = 4096;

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
        // The buffer grows a chunk at a time: a 20000-frame stereo file reads 16384 frames, then
        // 3616, then 0, and is cut to 40000 samples.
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
    // A declared length of 0 or less is no claim, so only a known length can reveal truncation.
    if (declared > 0 && total < declared) {
        PH_LOG(ph::kLogError) << "audio file cannot be played " << source->GetPath()
                              << ": the file is truncated";
        return false;
    }
    return true;
}

} // namespace

ph::Pointer<AudioStream> AudioStream::Open(AudioDevice* device, AudioSampleSource* source,
                                           bool streaming)
{
    if (!device || !source)
        return nullptr;
    std::vector<int16_t> pcm;
    int64_t length = source->GetFrameCount();
    if (!streaming) {
        if (!DecodeWhole(source, pcm))
            return nullptr;
        // The length comes from what was decoded, not from the header.
        length = static_cast<int64_t>(pcm.size()) / source->GetChannelCount();
    }
    // Whole-file playback keeps no source, which makes ReadLocked copy from pcm_; a negative
    // declared length becomes 0.
    ph::Pointer<AudioStream> stream = ph::AdoptReference(
        new AudioStream(device, streaming ? source : nullptr, std::move(pcm),
                        source->GetChannelCount(), source->GetSampleRate(),
                        std::max<int64_t>(length, 0)));
    bool created;
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        created = stream->CreateLocked();
    }
    if (!created) {
        PH_LOG(ph::kLogError) << "audio output has no room for " << source->GetPath();
        return nullptr;
    }
    return stream;
}

AudioStream::AudioStream(AudioDevice* device, AudioSampleSource* source,
                         std::vector<int16_t> pcm, int channels, int sampleRate, int64_t length)
    : device_(device), source_(source), pcm_(std::move(pcm)), channels_(channels),
      sampleRate_(sampleRate), length_(length), scratch_(kBufferFrames * channels)
{
}

bool AudioStream::CreateLocked()
{
    device_->MakeCurrentLocked();
    // Clears any earlier error so the checks below see only these calls.
    alGetError();
    alGenSources(1, &alSource_);
    if (alGetError() != AL_NO_ERROR) {
        alSource_ = 0;
        return false;
    }
    freeBuffers_.resize(kBufferCount);
    alGenBuffers(kBufferCount, freeBuffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        freeBuffers_.clear();
        return false;
    }
    queue_.reserve(kBufferCount);
    // Plain playback: no placement in space, no distance attenuation.
    alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(alSource_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(alSource_, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(alSource_, AL_LOOPING, AL_FALSE);
    AudioStreamPump::AddStream(this);
    return true;
}

AudioStream::~AudioStream()
{
    std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
    // Removed from the pump first, under the lock, so it is not serviced while being torn down.
    AudioStreamPump::RemoveStream(this);
    device_->MakeCurrentLocked();
    if (alSource_) {
        alSourceStop(alSource_);
        // Detaching the buffers from the source lets them all be deleted, with the queued ones
        // added back below.
        alSourcei(alSource_, AL_BUFFER, 0);
        alDeleteSources(1, &alSource_);
    }
    for (const QueuedBuffer& queued : queue_)
        freeBuffers_.push_back(queued.buffer);
    if (!freeBuffers_.empty())
        alDeleteBuffers(static_cast<ALsizei>(freeBuffers_.size()), freeBuffers_.data());
}

void AudioStream::Play()
{
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        // Servicing first may find the sound played out, which clears playing_ and rewinds before
        // the check.
        ServiceLocked();
        if (!playing_) {
            device_->MakeCurrentLocked();
            playing_ = true;
            FillQueueLocked();
            StartLocked();
        }
    }
    LogPendingError();
}

void AudioStream::Stop()
{
    std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
    ServiceLocked();
    if (!playing_)
        return;
    // Read before the flush, which empties the queue_ the position is computed from; seeking there
    // lets the next Play resume.
    int64_t position = PositionLocked();
    FlushQueueLocked();
    playing_ = false;
    SeekLocked(position);
}

bool AudioStream::IsPlaying()
{
    bool playing;
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        ServiceLocked();
        playing = playing_;
    }
    LogPendingError();
    return playing;
}

void AudioStream::Reset()
{
    SetPosition(0);
}

void AudioStream::SetPosition(int64_t frame)
{
    // Clamped to [0, length]. Take whole-file data of 1000 frames with no repeat: 1500 becomes
    // 1000. While playing, the refill reads nothing, StartLocked finds the queue empty, and the
    // stream stops at 0.
    frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(length_, 0));
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        ServiceLocked();
        if (!playing_) {
            SeekLocked(frame);
        } else {
            FlushQueueLocked();
            SeekLocked(frame);
            FillQueueLocked();
            StartLocked();
        }
    }
    LogPendingError();
}

int64_t AudioStream::GetPosition()
{
    std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
    ServiceLocked();
    return PositionLocked();
}

void AudioStream::SetRepeat(bool repeat)
{
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        if (repeat == repeat_)
            return;
        ServiceLocked();
        repeat_ = repeat;
        if (!playing_)
            return;
        device_->MakeCurrentLocked();
        if (repeat) {
            // Decoding stopped at the end: go on from the start instead.
            if (dataEnded_ && decodePosition_ > 0) {
                dataEnded_ = false;
                FillQueueLocked();
            }
        } else {
            // The queue may already hold the start after the end: decode
            // again from where the output is, this time stopping at the end.
            bool queuedWrap = std::any_of(queue_.begin(), queue_.end(),
                                          [](const QueuedBuffer& q) { return q.wraps; });
            if (queuedWrap) {
                int64_t position = PositionLocked();
                FlushQueueLocked();
                SeekLocked(position);
                FillQueueLocked();
                StartLocked();
            }
        }
    }
    LogPendingError();
}

void AudioStream::SetVolume(float volume)
{
    // Not-a-number counts as silence.
    volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
    device_->MakeCurrentLocked();
    alSourcef(alSource_, AL_GAIN, volume);
    volume_ = volume;
}

void AudioStream::ServiceLocked()
{
    if (!playing_)
        return;
    device_->MakeCurrentLocked();
    UnqueueProcessedLocked();
    FillQueueLocked();
    ALint state = AL_STOPPED;
    alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return;
    if (!queue_.empty()) {
        // The queue ran dry before this refill (a busy machine): go on.
        alSourcePlay(alSource_);
        return;
    }
    // Played to the end by itself.
    playing_ = false;
    // Ending rewinds, so the next Play starts from the beginning.
    SeekLocked(0);
}

int64_t AudioStream::ReadLocked(int16_t* out, int64_t frames)
{
    if (source_)
        return source_->ReadFrames(out, frames);
    int64_t total = static_cast<int64_t>(pcm_.size()) / channels_;
    // Frames left, at most frames: 10000 in total, 8192 decoded and 4096 asked give 1808. The
    // caller advances decodePosition_.
    int64_t count = std::clamp<int64_t>(total - decodePosition_, 0, frames);
    if (count > 0)
        std::memcpy(out, pcm_.data() + decodePosition_ * channels_,
                    static_cast<size_t>(count * channels_) * sizeof(int16_t));
    return count;
}

void AudioStream::SeekLocked(int64_t frame)
{
    restPosition_ = frame;
    decodePosition_ = frame;
    dataEnded_ = false;
    // A failed seek leaves nothing to read: the error waits for LogPendingError and decoding
    // stops.
    if (source_ && !source_->Seek(frame)) {
        pendingError_ = "audio file cannot be read " + source_->GetPath() + ": " +
                        source_->GetLastError();
        dataEnded_ = true;
    }
}

void AudioStream::UnqueueProcessedLocked()
{
    ALint processed = 0;
    alGetSourcei(alSource_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && !queue_.empty(); ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(alSource_, 1, &buffer);
        // Buffers finish in queue order, so the one returned matches queue_'s front, which is what
        // goes back to the free list.
        freeBuffers_.push_back(queue_.front().buffer);
        queue_.erase(queue_.begin());
    }
}

void AudioStream::FillQueueLocked()
{
    const ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!freeBuffers_.empty() && !dataEnded_) {
        const int64_t start = decodePosition_;
        int64_t filled = 0;
        bool wraps = false;
        while (filled < kBufferFrames) {
            int64_t read = ReadLocked(scratch_.data() + filled * channels_, kBufferFrames - filled);
            if (read > 0) {
                filled += read;
                decodePosition_ += read;
                continue;
            }
            if (read < 0) {
                if (source_)
                    pendingError_ = "audio file cannot be decoded " + source_->GetPath() + ": " +
                                    source_->GetLastError();
                dataEnded_ = true;
                break;
            }
            // At the end with repeat on, the sound's length is kept and reading goes on from 0
            // into the same buffer. For 5000 frames the second buffer starts at 4096, holds 904
            // frames before the end and 3192 from the start, and is marked as wrapping. The
            // positive position keeps an empty sound from seeking to 0 and reading nothing
            // forever.
            if (repeat_ && decodePosition_ > 0) {
                loopLength_ = decodePosition_;
                SeekLocked(0);
                if (dataEnded_)
                    break;
                wraps = true;
                continue;
            }
            dataEnded_ = true;
            break;
        }
        // Nothing was read, so no buffer is used and the loop ends.
        if (filled == 0)
            break;
        ALuint buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
        alBufferData(buffer, format, scratch_.data(),
                     static_cast<ALsizei>(filled * channels_ * sizeof(int16_t)), sampleRate_);
        alSourceQueueBuffers(alSource_, 1, &buffer);
        queue_.push_back(QueuedBuffer{buffer, start, filled, wraps});
    }
}

void AudioStream::FlushQueueLocked()
{
    device_->MakeCurrentLocked();
    // A stopped source counts every queued buffer as processed.
    alSourceStop(alSource_);
    UnqueueProcessedLocked();
}

void AudioStream::StartLocked()
{
    if (queue_.empty()) {
        // Nothing left to play (an empty sound, or started at its end).
        playing_ = false;
        SeekLocked(0);
        return;
    }
    alSourcePlay(alSource_);
}

int64_t AudioStream::PositionLocked()
{
    // Stopped, or playing with nothing queued: the stored rest position.
    if (!playing_ || queue_.empty())
        return restPosition_;
    ALint offset = 0;
    alGetSourcei(alSource_, AL_SAMPLE_OFFSET, &offset);
    int64_t rest = offset;
    // The sample offset is walked through queue_ buffer by buffer: buffers (8192, 4096) and
    // (12288, 4096) with offset 5000 give 12288 + 904 = 13192. Once a wrap has set loopLength_,
    // the modulo folds past the end: in a 5000-frame loop, 4096 + 1000 = 5096 gives 96.
    for (const QueuedBuffer& queued : queue_) {
        if (rest < queued.frames) {
            int64_t position = queued.start + rest;
            return loopLength_ > 0 ? position % loopLength_ : position;
        }
        rest -= queued.frames;
    }
    const QueuedBuffer& last = queue_.back();
    int64_t position = last.start + last.frames;
    return loopLength_ > 0 ? position % loopLength_ : position;
}

void AudioStream::LogPendingError()
{
    ph::string message;
    {
        std::lock_guard<std::mutex> guard(AudioStreamPump::GetLock());
        // Swapped out under the lock and logged after it is released.
        message.swap(pendingError_);
    }
    if (!message.empty()) {
        PH_LOG(ph::kLogError) << message;
    }
}

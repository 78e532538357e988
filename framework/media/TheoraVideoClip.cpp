#include "framework/media/TheoraVideoClip.h"

#include "foundation/Log.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace wf {

// One logical stream of an Ogg file: its serial number and the state that
// reassembles its packets from pages.
class OggStream : public ph::RefCounter {
public:
    explicit OggStream(int serial) : serial_(serial) { ogg_stream_init(&state_, serial); }
    ~OggStream() override { ogg_stream_clear(&state_); }

    int GetSerial() const { return serial_; }
    ogg_stream_state* GetState() { return &state_; }

private:
    int serial_;
    ogg_stream_state state_;
};

class TheoraVideoClip::Decoder {
public:
    explicit Decoder(ph::IInputStream* stream);
    ~Decoder();

    bool IsValid() const { return decoder_ != nullptr; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    bool IsFinished() const { return endOfStream_ && queued_ == 0; }
    double GetFrameRate() const;
    size_t GetQueuedFrames() const { return queued_; }
    ph::Pointer<VideoFrame> GetFrameAt(float time);

private:
    // Reads one chunk of the input into the sync state; false at its end.
    bool ReadChunk();
    // The next page of the input, or false when the input is exhausted.
    bool NextPage(ogg_page& page);
    void ReadHeaders();
    // False, after an error line, for a stream whose sizes or rates this
    // clip does not take; checked before the decoder allocates anything.
    bool FormatSupported() const;
    // The next packet of the Theora stream, reading pages as needed.
    bool NextPacket(ogg_packet& packet);
    void DecodePacket(ogg_packet& packet);
    void FillQueue();
    // A frame no one else holds, or a new one.
    ph::Pointer<VideoFrame> TakeFreeFrame();
    void PackPicture(VideoFrame& frame);
    // The frame number due at `time` seconds.
    uint32_t FrameNumberAt(float time) const;
    ph::Pointer<VideoFrame>& Oldest() { return queue_[queueStart_]; }
    ph::Pointer<VideoFrame> PopOldest();

    ph::Pointer<ph::IInputStream> stream_;
    ogg_sync_state sync_;
    OggStream* theoraStream_ = nullptr; // one of streams_
    std::map<int, ph::Pointer<OggStream>> streams_;
    th_info info_;
    th_comment comment_;
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool endOfStream_ = false;
    uint32_t nextFrameNumber_ = 0;
    // Packets were lost: frame numbers are unknown until a packet that
    // carries its own.
    bool lostData_ = false;
    int64_t lastRequested_ = -1;
    // Oldest first, from queue_[queueStart_]: a ring, so that playing
    // allocates nothing.
    std::array<ph::Pointer<VideoFrame>, kQueueLength> queue_;
    size_t queueStart_ = 0;
    size_t queued_ = 0;
    // Every frame made so far; the queue and callers hold some of them, the
    // rest are reused, so decoding allocates nothing once playback runs.
    std::vector<ph::Pointer<VideoFrame>> frames_;
    th_ycbcr_buffer picture_;
};

namespace {

constexpr int kChunkSize = 8192;
// The largest picture offset the identification header can hold (8 bits)
// and the part of a macroblock that pads the picture to whole ones.
constexpr int64_t kMaxFrameMargin = 255 + 15;

uint8_t ClampToByte(int value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Full-range Y'CbCr to RGB contributions, scaled by 64.
struct ConversionTables {
    ConversionTables()
    {
        for (int i = 0; i < 256; ++i) {
            const double c = i - 128;
            redFromV[i] = static_cast<int16_t>(std::lround(1.402 * c * 64));
            greenFromU[i] = static_cast<int16_t>(std::lround(-0.344136 * c * 64));
            greenFromV[i] = static_cast<int16_t>(std::lround(-0.714136 * c * 64));
            blueFromU[i] = static_cast<int16_t>(std::lround(1.772 * c * 64));
        }
    }
    int16_t redFromV[256];
    int16_t greenFromU[256];
    int16_t greenFromV[256];
    int16_t blueFromU[256];
};

const ConversionTables& Tables()
{
    static const ConversionTables tables;
    return tables;
}

} // namespace

ph::Pointer<TheoraVideoClip> TheoraVideoClip::Create(ph::IInputStream* stream, bool hasAudio)
{
    return ph::AdoptReference(new TheoraVideoClip(stream, hasAudio));
}

TheoraVideoClip::TheoraVideoClip(ph::IInputStream* stream, bool hasAudio)
    : hasAudio_(hasAudio), decoder_(std::make_unique<Decoder>(stream))
{
}

TheoraVideoClip::~TheoraVideoClip() = default;

bool TheoraVideoClip::IsValid()
{
    return decoder_->IsValid();
}

void TheoraVideoClip::GetSize(int& width, int& height)
{
    width = decoder_->GetWidth();
    height = decoder_->GetHeight();
}

bool TheoraVideoClip::IsFinished()
{
    return decoder_->IsFinished();
}

double TheoraVideoClip::GetFrameRate() const
{
    return decoder_->GetFrameRate();
}

size_t TheoraVideoClip::GetQueuedFrames() const
{
    return decoder_->GetQueuedFrames();
}

ph::Pointer<VideoFrame> TheoraVideoClip::GetFrameAt(float time)
{
    return decoder_->GetFrameAt(time);
}

TheoraVideoClip::Decoder::Decoder(ph::IInputStream* stream) : stream_(stream)
{
    ogg_sync_init(&sync_);
    th_info_init(&info_);
    th_comment_init(&comment_);
    for (th_img_plane& plane : picture_)
        plane = th_img_plane{};
    if (stream_)
        ReadHeaders();
}

TheoraVideoClip::Decoder::~Decoder()
{
    if (decoder_)
        th_decode_free(decoder_);
    if (setup_)
        th_setup_free(setup_);
    th_comment_clear(&comment_);
    th_info_clear(&info_);
    theoraStream_ = nullptr;
    streams_.clear();
    ogg_sync_clear(&sync_);
}

double TheoraVideoClip::Decoder::GetFrameRate() const
{
    return info_.fps_denominator ? double(info_.fps_numerator) / info_.fps_denominator : 0.0;
}

bool TheoraVideoClip::Decoder::ReadChunk()
{
    // Some streams deliver nothing when asked for more than is left.
    const int left = stream_->GetSize() - stream_->Tell();
    const int wanted = left < kChunkSize ? left : kChunkSize;
    if (wanted <= 0)
        return false;
    char* buffer = ogg_sync_buffer(&sync_, wanted);
    if (!buffer)
        return false;
    const int read = stream_->Read(buffer, wanted);
    if (read <= 0)
        return false;
    ogg_sync_wrote(&sync_, read);
    return true;
}

bool TheoraVideoClip::Decoder::NextPage(ogg_page& page)
{
    for (;;) {
        const int result = ogg_sync_pageout(&sync_, &page);
        if (result > 0)
            return true;
        // Negative: bytes skipped to find the next page; try again.
        if (result == 0 && !ReadChunk())
            return false;
    }
}

void TheoraVideoClip::Decoder::ReadHeaders()
{
    // The streams' first pages come first in an Ogg file: the first page
    // that begins no stream ends the search.
    ogg_page page;
    while (NextPage(page)) {
        const int serial = ogg_page_serialno(&page);
        if (!ogg_page_bos(&page)) {
            auto found = streams_.find(serial);
            if (found != streams_.end())
                ogg_stream_pagein(found->second->GetState(), &page);
            break;
        }
        if (theoraStream_ || streams_.count(serial))
            continue;
        ph::Pointer<OggStream> candidate = ph::AdoptReference(new OggStream(serial));
        ogg_stream_pagein(candidate->GetState(), &page);
        ogg_packet packet;
        if (ogg_stream_packetout(candidate->GetState(), &packet) == 1 &&
            th_decode_headerin(&info_, &comment_, &setup_, &packet) > 0) {
            theoraStream_ = candidate.Get();
            streams_[serial] = candidate;
        }
    }
    if (!theoraStream_)
        return;

    ogg_packet packet;
    bool firstFrame = false;
    while (NextPacket(packet)) {
        const int result = th_decode_headerin(&info_, &comment_, &setup_, &packet);
        if (result > 0)
            continue;
        firstFrame = result == 0;
        break;
    }
    if (!setup_) {
        PH_LOG(ph::kLogError) << "Theora headers incomplete";
        return;
    }
    if (!FormatSupported())
        return;
    decoder_ = th_decode_alloc(&info_, setup_);
    if (!decoder_) {
        PH_LOG(ph::kLogError) << "Theora decoder cannot start";
        return;
    }
    width_ = static_cast<int>(info_.pic_width);
    height_ = static_cast<int>(info_.pic_height);
    if (firstFrame)
        DecodePacket(packet);
    FillQueue();
}

bool TheoraVideoClip::Decoder::FormatSupported() const
{
    const int64_t width = info_.pic_width;
    const int64_t height = info_.pic_height;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels) {
        PH_LOG(ph::kLogError) << "Theora picture size not supported: " << int(width) << "x"
                              << int(height);
        return false;
    }
    // The decoder's buffers follow the coded frame, not the picture: a frame
    // beyond the picture by more than the largest offset the header holds
    // and a part of a macroblock serves no picture, only the memory it takes.
    const int64_t frameWidth = info_.frame_width;
    const int64_t frameHeight = info_.frame_height;
    if (frameWidth > width + kMaxFrameMargin || frameHeight > height + kMaxFrameMargin) {
        PH_LOG(ph::kLogError) << "Theora frame size not supported: " << frameWidth << "x"
                              << frameHeight << " for a picture of " << width << "x" << height;
        return false;
    }
    if (info_.fps_numerator == 0 || info_.fps_denominator == 0 || info_.pixel_fmt == TH_PF_RSVD ||
        int64_t(info_.pic_x) + width > frameWidth || int64_t(info_.pic_y) + height > frameHeight) {
        PH_LOG(ph::kLogError) << "Theora stream format not supported";
        return false;
    }
    return true;
}

bool TheoraVideoClip::Decoder::NextPacket(ogg_packet& packet)
{
    for (;;) {
        const int result = ogg_stream_packetout(theoraStream_->GetState(), &packet);
        if (result > 0)
            return true;
        // Negative: a gap in the data; the next packet follows it.
        if (result < 0) {
            lostData_ = true;
            continue;
        }
        ogg_page page;
        if (!NextPage(page))
            return false;
        auto found = streams_.find(ogg_page_serialno(&page));
        if (found != streams_.end())
            ogg_stream_pagein(found->second->GetState(), &page);
    }
}

void TheoraVideoClip::Decoder::DecodePacket(ogg_packet& packet)
{
    // Every packet holds one frame's time, also a repeated frame (no data)
    // and one the decoder rejects: the picture shown before stays then. The
    // last packet of each page carries its frame's number (its granule
    // position); after data lost in a damaged page the count resumes from
    // there, and the pictures before it are not shown.
    const int result = th_decode_packetin(decoder_, &packet, nullptr);
    uint32_t number = nextFrameNumber_;
    if (packet.granulepos >= 0) {
        const ogg_int64_t frame = th_granule_frame(decoder_, packet.granulepos);
        if (frame >= 0) {
            number = frame > ogg_int64_t(UINT32_MAX - 1) ? UINT32_MAX - 1 : uint32_t(frame);
            lostData_ = false;
        }
    }
    nextFrameNumber_ = number + 1;
    if (result != 0 || lostData_)
        return;
    if (th_decode_ycbcr_out(decoder_, picture_) != 0)
        return;
    ph::Pointer<VideoFrame> frame = TakeFreeFrame();
    frame->SetNumber(number);
    PackPicture(*frame);
    queue_[(queueStart_ + queued_) % kQueueLength] = std::move(frame);
    ++queued_;
}

ph::Pointer<VideoFrame> TheoraVideoClip::Decoder::TakeFreeFrame()
{
    for (const ph::Pointer<VideoFrame>& frame : frames_)
        if (frame->GetRefCount() == 1)
            return frame;
    frames_.push_back(ph::AdoptReference(new VideoFrame(uint32_t(width_) * uint32_t(height_))));
    return frames_.back();
}

void TheoraVideoClip::Decoder::PackPicture(VideoFrame& frame)
{
    // Chroma planes are halved across for 4:2:0 and 4:2:2, down for 4:2:0.
    const int xShift = info_.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info_.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int left = static_cast<int>(info_.pic_x);
    const int top = static_cast<int>(info_.pic_y);
    const th_img_plane& luma = picture_[0];
    const th_img_plane& cb = picture_[1];
    const th_img_plane& cr = picture_[2];
    uint32_t* out = frame.GetData();
    // Strides may be negative (rows stored bottom up).
    for (int y = 0; y < height_; ++y) {
        const uint8_t* lumaRow = luma.data + ptrdiff_t(top + y) * luma.stride + left;
        const ptrdiff_t chromaRow = ptrdiff_t((top + y) >> yShift);
        const uint8_t* cbRow = cb.data + chromaRow * cb.stride;
        const uint8_t* crRow = cr.data + chromaRow * cr.stride;
        for (int x = 0; x < width_; ++x) {
            const int c = (left + x) >> xShift;
            out[x] = (uint32_t(lumaRow[x]) << 16) | (uint32_t(cbRow[c]) << 8) | crRow[c];
        }
        out += width_;
    }
}

void TheoraVideoClip::Decoder::FillQueue()
{
    if (!decoder_)
        return;
    while (queued_ < kQueueLength && !endOfStream_) {
        ogg_packet packet;
        if (NextPacket(packet))
            DecodePacket(packet);
        else
            endOfStream_ = true;
    }
}

ph::Pointer<VideoFrame> TheoraVideoClip::Decoder::PopOldest()
{
    ph::Pointer<VideoFrame> oldest = std::move(queue_[queueStart_]);
    queueStart_ = (queueStart_ + 1) % kQueueLength;
    --queued_;
    return oldest;
}

uint32_t TheoraVideoClip::Decoder::FrameNumberAt(float time) const
{
    // A clock that lands on a frame's time shows that frame, whatever way
    // the float sum rounded.
    const double ticks = std::floor(double(info_.fps_numerator) * double(time) + 1e-4);
    if (!(ticks > 0.0))
        return 0;
    const uint64_t whole = ticks >= 4294967295.0 ? 4294967295u : uint64_t(ticks);
    return static_cast<uint32_t>(whole / info_.fps_denominator);
}

ph::Pointer<VideoFrame> TheoraVideoClip::Decoder::GetFrameAt(float time)
{
    if (!decoder_)
        return nullptr;
    const uint32_t number = FrameNumberAt(time);
    if (number == 0 || int64_t(number) == lastRequested_)
        return nullptr;
    lastRequested_ = number;
    if (queued_ == 0 || Oldest()->GetNumber() > number) {
        FillQueue();
        return nullptr;
    }
    // Decodes on past a queue that ends before the due frame: a large step
    // shows the frame due, not the last one decoded before it.
    ph::Pointer<VideoFrame> due;
    for (;;) {
        while (queued_ > 0 && Oldest()->GetNumber() <= number)
            due = PopOldest();
        if (queued_ > 0 || endOfStream_)
            break;
        FillQueue();
    }
    FillQueue();
    return due;
}

void TheoraVideoClip::CopyFrameAt(float time, void* pixels, int pitch)
{
    const int width = decoder_->GetWidth();
    const int height = decoder_->GetHeight();
    if (!pixels || pitch < width * 4)
        return;
    ph::Pointer<VideoFrame> frame = GetFrameAt(time);
    if (!frame)
        return;
    const ConversionTables& tables = Tables();
    const uint32_t* in = frame->GetData();
    for (int y = 0; y < height; ++y) {
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + ptrdiff_t(y) * pitch);
        for (int x = 0; x < width; ++x, ++in) {
            const int v = *in & 0xFF;
            const int u = (*in >> 8) & 0xFF;
            const int luma = int((*in >> 16) & 0xFF) * 64;
            const int red = (luma + tables.redFromV[v]) >> 6;
            const int green = (luma + tables.greenFromU[u] + tables.greenFromV[v]) >> 6;
            const int blue = (luma + tables.blueFromU[u]) >> 6;
            out[x] = 0xFF000000u | (uint32_t(ClampToByte(red)) << 16) |
                     (uint32_t(ClampToByte(green)) << 8) | ClampToByte(blue);
        }
    }
}

} // namespace wf

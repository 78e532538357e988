/*
 * Turns a sequence of YuvPicture frames into Ogg Theora bytes held in memory. The constructor
 * rounds the frame size up to multiples of 16, sets up the encoder and writes the header packets
 * as pages of their own. AddFrame copies each picture into padded planes and holds it back, so the
 * previous frame is encoded only when the next one arrives; Finish can then mark the real last
 * frame as the end of the stream. Encode feeds packets into the Ogg stream, WritePages appends
 * finished pages to bytes_, and WriteFile saves bytes_ once Finish has run.
 */
#include "TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdio>
#include <cstring>

namespace moviegen {

struct TheoraWriter::OggState {
    ogg_stream_state stream;
};

TheoraWriter::TheoraWriter(const Format& format)
    : format_(format), ogg_(std::make_unique<OggState>())
{
    // Rounds up to whole 16-pixel macroblocks, for example a width of 500 becomes 512 and a height
    // of 384 stays 384.
    frameWidth_ = (format.width + 15) & ~15;
    frameHeight_ = (format.height + 15) & ~15;
    // The stream is set up before the size check so the destructor can always clear it, even when
    // the size is rejected.
    ogg_stream_init(&ogg_->stream, format.serial);
    // A non-positive size leaves ok_ false, so AddFrame and Finish refuse to run.
    if (format.width <= 0 || format.height <= 0)
        return;

    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(frameWidth_);
    info.frame_height = static_cast<ogg_uint32_t>(frameHeight_);
    info.pic_width = static_cast<ogg_uint32_t>(format.width);
    info.pic_height = static_cast<ogg_uint32_t>(format.height);
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(format.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(format.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 0;
    info.quality = format.quality;
    // Granule positions keep 6 bits for the count of frames since the last keyframe, which allows
    // up to 64 frames between keyframes.
    info.keyframe_granule_shift = 6;
    encoder_ = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder_)
        return;
    int interval = format.keyframeInterval;
    th_encode_ctl(encoder_, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));

    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    int result = 0;
    // flushheader gives a positive result for each header packet, 0 once all headers are out, and
    // a negative result on error; ok_ is set only when the loop ends on 0.
    while ((result = th_encode_flushheader(encoder_, &comment, &packet)) > 0) {
        ogg_stream_packetin(&ogg_->stream, &packet);
        // The first header alone on the first page, as players expect.
        if (packet.b_o_s)
            WritePages(true);
    }
    th_comment_clear(&comment);
    // Data starts on a fresh page.
    WritePages(true);
    ok_ = result == 0;
}

TheoraWriter::~TheoraWriter()
{
    if (encoder_)
        th_encode_free(encoder_);
    ogg_stream_clear(&ogg_->stream);
}

bool TheoraWriter::AddFrame(const YuvPicture& picture, int repeats)
{
    // Only pictures of exactly the format's size are taken, and nothing is taken after Finish.
    if (!ok_ || finished_ || picture.width != format_.width || picture.height != format_.height)
        return false;
    // The encoder has to know which frame is the last before it takes it, so
    // each frame waits for the next one (or Finish).
    if (hasPending_ && !Encode(pending_, false))
        return false;
    const std::vector<uint8_t>* sources[3] = {&picture.luma, &picture.cb, &picture.cr};
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int width = frameWidth_ >> shift;
        const int height = frameHeight_ >> shift;
        const int sourceWidth = plane == 0 ? picture.width : picture.ChromaWidth();
        const int sourceHeight = plane == 0 ? picture.height : picture.ChromaHeight();
        std::vector<uint8_t>& target = pending_.planes[plane];
        // pending_ is reused from frame to frame, so resize keeps its storage.
        target.resize(size_t(width) * height);
        // The padding repeats the picture's last column and row.
        for (int y = 0; y < height; ++y) {
            const uint8_t* row =
                sources[plane]->data() + size_t(y < sourceHeight ? y : sourceHeight - 1) * sourceWidth;
            uint8_t* out = target.data() + size_t(y) * width;
            std::memcpy(out, row, size_t(sourceWidth));
            // Fills the padding columns on the right with the row's last pixel, so a 500-pixel row
            // gets 12 copies of pixel 499.
            std::memset(out + sourceWidth, row[sourceWidth - 1], size_t(width - sourceWidth));
        }
    }
    pending_.repeats = repeats;
    hasPending_ = true;
    return true;
}

bool TheoraWriter::Encode(const Pending& frame, bool last)
{
    th_ycbcr_buffer buffer;
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        buffer[plane].width = frameWidth_ >> shift;
        buffer[plane].height = frameHeight_ >> shift;
        // The stride equals the plane width because the pending planes are stored with no gaps
        // between rows.
        buffer[plane].stride = frameWidth_ >> shift;
        buffer[plane].data = const_cast<unsigned char*>(frame.planes[plane].data());
    }
    // A duplicate count makes the encoder emit that many data-less packets after this frame.
    if (frame.repeats > 0) {
        int repeats = frame.repeats;
        if (th_encode_ctl(encoder_, TH_ENCCTL_SET_DUP_COUNT, &repeats, sizeof(repeats)) != 0)
            return false;
    }
    if (th_encode_ycbcr_in(encoder_, buffer) != 0)
        return false;
    ogg_packet packet;
    int result = 0;
    // With last set, the encoder marks this frame's packet as the end of the stream; the loop
    // drains every packet until the encoder returns 0.
    while ((result = th_encode_packetout(encoder_, last ? 1 : 0, &packet)) > 0)
        ogg_stream_packetin(&ogg_->stream, &packet);
    // pageout writes only full pages; the rest stays in the stream until a later call or the flush
    // in Finish.
    WritePages(false);
    return result == 0;
}

void TheoraWriter::WritePages(bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&ogg_->stream, &page) : ogg_stream_pageout(&ogg_->stream, &page)) {
        bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
        bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }
}

bool TheoraWriter::Finish()
{
    if (!ok_ || finished_)
        return false;
    // finished_ is set before encoding, so a failed Finish cannot be tried again.
    finished_ = true;
    if (hasPending_ && !Encode(pending_, true))
        return false;
    hasPending_ = false;
    // The flush writes out the final partial page, so bytes_ is complete.
    WritePages(true);
    return true;
}

bool TheoraWriter::WriteFile(const std::string& path) const
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The fclose result is checked as well, because buffered data can still fail to reach the disk
    // when the file closes.
    const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
    return std::fclose(file) == 0 && written;
}

} // namespace moviegen

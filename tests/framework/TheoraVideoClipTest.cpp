// The Theora decoder on movies made by our encoder: which frame is due when,
// how pictures are packed, and inputs that hold no playable video.
#include "tests/framework/MovieTestSupport.h"
#include "tests/support/AudioTestFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <optional>

namespace {

using namespace movietest;

// The luma of the first pixel of a frame.
int LumaOf(const wf::VideoFrame& frame)
{
    return int((frame.GetData()[0] >> 16) & 0xFF);
}

TEST(TheoraVideoClip, FramesComeInOrderAtTheirTimes)
{
    // 30 frames at 25 per second: frame n is due at n / 25 s.
    ph::Pointer<wf::TheoraVideoClip> clip = ClipOf(RampMovie(30));
    ASSERT_TRUE(clip->IsValid());
    int width = 0, height = 0;
    clip->GetSize(width, height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(clip->GetFrameRate(), 25.0);

    struct Step {
        float time;
        std::optional<uint32_t> frame; // none: nothing new is due
    };
    const Step steps[] = {
        {0.0f, {}},   // frame 0 is always passed over
        {0.03f, {}},  // before frame 1's time
        {0.04f, 1},   // exactly on it
        {0.05f, {}},  // the same frame again: nothing new
        {0.08f, 2},
        {0.5f, 12},   // a large step drops the frames in between
        {0.5f, {}},
        {0.3f, {}},   // a clock that goes back finds the frames gone
        {1.0f, 25},
        {1.16f, 29},  // the last frame
        {2.0f, {}},   // past the end
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time);
        ph::Pointer<wf::VideoFrame> frame = clip->GetFrameAt(step.time);
        ASSERT_EQ(bool(frame), step.frame.has_value());
        if (!frame)
            continue;
        EXPECT_EQ(frame->GetNumber(), *step.frame);
        EXPECT_EQ(frame->GetCount(), 64u * 48u);
        EXPECT_NEAR(LumaOf(*frame), RampLuma(*step.frame), 2);
    }
    EXPECT_TRUE(clip->IsFinished());
}

TEST(TheoraVideoClip, DecodesAheadABoundedNumberOfFrames)
{
    ph::Pointer<wf::TheoraVideoClip> clip = ClipOf(RampMovie(40));
    EXPECT_EQ(clip->GetQueuedFrames(), wf::TheoraVideoClip::kQueueLength);
    EXPECT_FALSE(clip->IsFinished());
    clip->GetFrameAt(0.2f); // frames 0 to 5 leave the queue
    EXPECT_EQ(clip->GetQueuedFrames(), wf::TheoraVideoClip::kQueueLength);
    // A frame kept by the caller is never overwritten by later decoding.
    ph::Pointer<wf::VideoFrame> kept = clip->GetFrameAt(0.4f);
    ASSERT_TRUE(kept);
    for (float time = 0.44f; time < 1.6f; time += 0.04f)
        clip->GetFrameAt(time);
    EXPECT_EQ(kept->GetNumber(), 10u);
    EXPECT_NEAR(LumaOf(*kept), RampLuma(10), 2);
    EXPECT_TRUE(clip->IsFinished());
}

TEST(TheoraVideoClip, RepeatedFramesKeepTheirTime)
{
    // Frame 0 dark, repeated twice (frames 1 and 2), then a light frame 3:
    // still dark at frame 1's time, light at frame 3's.
    TheoraWriter writer(TheoraWriter::Format{});
    YuvPicture picture(64, 48);
    picture.Fill(40, 128, 128);
    ASSERT_TRUE(writer.AddFrame(picture, 2));
    picture.Fill(200, 128, 128);
    ASSERT_TRUE(writer.AddFrame(picture));
    ASSERT_TRUE(writer.Finish());
    ph::Pointer<wf::TheoraVideoClip> clip = ClipOf(writer.Bytes());
    ph::Pointer<wf::VideoFrame> dark = clip->GetFrameAt(0.04f);
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->GetNumber(), 0u);
    EXPECT_NEAR(LumaOf(*dark), 40, 2);
    EXPECT_FALSE(clip->GetFrameAt(0.08f)) << "a repeat brings no new picture";
    ph::Pointer<wf::VideoFrame> light = clip->GetFrameAt(0.12f);
    ASSERT_TRUE(light);
    EXPECT_EQ(light->GetNumber(), 3u);
    EXPECT_NEAR(LumaOf(*light), 200, 2);
}

TEST(TheoraVideoClip, PicturesArePackedWithTheirChromaUpright)
{
    // Four quarters of different colours; the chroma of each 2 x 2 block
    // goes with its four luma samples.
    YuvPicture picture(64, 64);
    struct Quarter {
        int x, y, luma, cb, cr;
    };
    const Quarter quarters[] = {
        {0, 0, 60, 90, 170}, {32, 0, 120, 160, 100}, {0, 32, 180, 110, 140}, {32, 32, 220, 140, 90}};
    for (const Quarter& q : quarters)
        picture.FillRect(q.x, q.y, q.x + 32, q.y + 32, uint8_t(q.luma), uint8_t(q.cb), uint8_t(q.cr));
    ph::Pointer<wf::TheoraVideoClip> clip = ClipOf(MovieOf({picture, picture}));
    ph::Pointer<wf::VideoFrame> frame = clip->GetFrameAt(0.04f);
    ASSERT_TRUE(frame);
    for (const Quarter& q : quarters) {
        for (const auto& [dx, dy] : {std::pair{8, 8}, std::pair{23, 8}, std::pair{8, 23}, std::pair{16, 17}}) {
            const uint32_t pixel = frame->GetData()[(q.y + dy) * 64 + q.x + dx];
            EXPECT_TRUE(NearYuv(pixel, Packed(q.luma, q.cb, q.cr)))
                << q.x + dx << "," << q.y + dy << ": " << std::hex << pixel;
        }
    }

    // The same through the clip's own RGB conversion (full range).
    ph::Pointer<wf::TheoraVideoClip> again = ClipOf(MovieOf({picture, picture}));
    std::vector<uint32_t> rgb(64 * 68, 0);
    again->CopyFrameAt(0.04f, rgb.data(), 64 * 4 + 16);
    const uint32_t topLeft = rgb[8 * (64 + 4) + 8];
    // Y 60, Cb 90, Cr 170: R = 60 + 1.402 * 42, G = 60 - 0.344 * -38 - 0.714 * 42, B = 60 + 1.772 * -38.
    EXPECT_NEAR(int((topLeft >> 16) & 0xFF), 119, 4);
    EXPECT_NEAR(int((topLeft >> 8) & 0xFF), 43, 4);
    EXPECT_NEAR(int(topLeft & 0xFF), 0, 4);
    EXPECT_EQ(topLeft >> 24, 0xFFu);
}

TEST(TheoraVideoClip, OddSizedPicturesAreFilledToTheirLastRowAndColumn)
{
    YuvPicture picture(33, 17);
    picture.Fill(150, 100, 160);
    ph::Pointer<wf::TheoraVideoClip> clip = ClipOf(MovieOf({picture, picture}));
    ASSERT_TRUE(clip->IsValid());
    ph::Pointer<wf::VideoFrame> frame = clip->GetFrameAt(0.04f);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->GetCount(), 33u * 17u);
    for (uint32_t i = 0; i < frame->GetCount(); ++i)
        ASSERT_TRUE(NearYuv(frame->GetData()[i], Packed(150, 100, 160)))
            << "pixel " << i % 33 << "," << i / 33 << ": " << std::hex << frame->GetData()[i];
}

// An Ogg file with a Vorbis stream and nothing else.
Bytes VorbisOnlyFile()
{
    audiotest::TempFolder folder;
    audiotest::Tone tone;
    tone.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    tone.seconds = 0.3;
    const std::string path = folder.Path("tone.ogg");
    EXPECT_TRUE(audiotest::WriteTone(path, tone));
    const std::string text = testfiles::ReadFile(path);
    return Bytes(text.begin(), text.end());
}

TEST(TheoraVideoClip, SoundStreamsBesideThePictureAreSkipped)
{
    // Noisy frames span many pages, so they alternate with the sound's.
    const Bytes movie = NoisyRampMovie(30);
    const Bytes sound = VorbisOnlyFile();
    ASSERT_GT(Pages(movie).size(), 4u);
    ASSERT_GT(Pages(sound).size(), 2u);

    for (const bool soundFirst : {false, true}) {
        SCOPED_TRACE(soundFirst ? "sound stream first" : "picture stream first");
        ph::Pointer<wf::TheoraVideoClip> clip =
            ClipOf(soundFirst ? Interleave(sound, movie) : Interleave(movie, sound));
        ASSERT_TRUE(clip->IsValid());
        for (uint32_t n : {1u, 7u, 20u, 29u}) {
            ph::Pointer<wf::VideoFrame> frame = clip->GetFrameAt(float(n) / 25.0f);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->GetNumber(), n);
            EXPECT_NEAR(LumaOf(*frame), RampLuma(n), 2);
        }
        EXPECT_TRUE(clip->IsFinished());
    }
}

// An Ogg page's checksum: CRC-32 (polynomial 0x04C11DB7, not reflected) of
// the page with its checksum field zero, stored little-endian.
void SetPageChecksum(Bytes& file, size_t at, size_t size)
{
    for (size_t i = 22; i < 26; ++i)
        file[at + i] = 0;
    uint32_t crc = 0;
    for (size_t i = at; i < at + size; ++i) {
        crc ^= uint32_t(file[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (size_t i = 0; i < 4; ++i)
        file[at + 22 + i] = uint8_t(crc >> (8 * i));
}

// The movie with the coded frame size in its identification header (the
// first page) changed; the picture size stays.
Bytes WithFrameSize(Bytes movie, int width, int height)
{
    const size_t body = 27 + size_t(movie[26]);
    // "\x80theora", three version bytes, then the frame's width and height in
    // macroblocks, 16 bits each, most significant byte first.
    movie[body + 10] = uint8_t(width / 16 >> 8);
    movie[body + 11] = uint8_t(width / 16);
    movie[body + 12] = uint8_t(height / 16 >> 8);
    movie[body + 13] = uint8_t(height / 16);
    SetPageChecksum(movie, 0, Pages(movie).front().size());
    return movie;
}

TEST(TheoraVideoClip, InputsWithoutPlayableVideoGiveAnInvalidClip)
{
    const Bytes movie = RampMovie(10);
    const size_t headers = HeaderBytes(movie);
    ASSERT_GT(headers, 100u);
    ASSERT_LT(headers, movie.size());
    auto cut = [&](size_t size) { return Bytes(movie.begin(), movie.begin() + ptrdiff_t(size)); };

    TheoraWriter::Format huge;
    huge.width = 4100;
    huge.height = 16;
    TheoraWriter wide(huge);
    YuvPicture widePicture(4100, 16);
    widePicture.Fill(100, 128, 128);
    ASSERT_TRUE(wide.AddFrame(widePicture));
    ASSERT_TRUE(wide.Finish());

    const std::string text = "not a movie at all";
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged; // an error line with this text, or null
    };
    const Case cases[] = {
        {"empty", {}, nullptr},
        {"text", Bytes(text.begin(), text.end()), nullptr},
        {"vorbis only", VorbisOnlyFile(), nullptr},
        {"cut in the first page", cut(40), nullptr},
        {"cut after the first page", cut(70), "Theora headers incomplete"},
        {"cut inside the setup header", cut(headers - 20), "Theora headers incomplete"},
        {"picture too wide", wide.Bytes(), "Theora picture size not supported: 4100x16"},
        // The decoder's buffers follow the frame: refused before it allocates.
        {"frame far beyond the picture", WithFrameSize(movie, 16384, 16384),
         "Theora frame size not supported: 16384x16384 for a picture of 64x48"},
        {"frame wider than any picture offset needs", WithFrameSize(movie, 64 + 272, 48),
         "Theora frame size not supported: 336x48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audiotest::LogCapture log;
        ph::Pointer<wf::TheoraVideoClip> clip = ClipOf(c.bytes);
        EXPECT_FALSE(clip->IsValid());
        EXPECT_FALSE(clip->GetFrameAt(0.5f));
        std::vector<uint32_t> pixels(64 * 48, 0x12345678u);
        clip->CopyFrameAt(0.5f, pixels.data(), 64 * 4);
        EXPECT_EQ(pixels[0], 0x12345678u);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0]);
        }
    }
    // Cut right after the headers: a valid movie without frames.
    ph::Pointer<wf::TheoraVideoClip> empty = ClipOf(cut(headers));
    EXPECT_TRUE(empty->IsValid());
    EXPECT_TRUE(empty->IsFinished());
    EXPECT_FALSE(empty->GetFrameAt(0.2f));
}

struct Shown {
    uint32_t number;
    int luma;
};

// The frames a clip hands out when asked at every frame time up to `end`.
std::vector<Shown> FramesShown(wf::TheoraVideoClip& clip, float end)
{
    std::vector<Shown> shown;
    for (int n = 1; n / 25.0f < end; ++n)
        if (ph::Pointer<wf::VideoFrame> frame = clip.GetFrameAt(n / 25.0f))
            shown.push_back({frame->GetNumber(), LumaOf(*frame)});
    return shown;
}

bool InOrder(const std::vector<Shown>& shown)
{
    return std::is_sorted(shown.begin(), shown.end(),
                          [](const Shown& a, const Shown& b) { return a.number <= b.number; });
}

TEST(TheoraVideoClip, DamagedOrCutMoviesPlayWhatIsLeft)
{
    // A key frame every 5 frames: the pictures after damage are whole again
    // from the next one.
    const Bytes movie = NoisyRampMovie(30, 5);
    const size_t headers = HeaderBytes(movie);
    const size_t data = movie.size() - headers;

    // Cut in the middle of the data: the frames before the cut, then the end.
    ph::Pointer<wf::TheoraVideoClip> cut =
        ClipOf(Bytes(movie.begin(), movie.begin() + ptrdiff_t(headers + data / 2)));
    ASSERT_TRUE(cut->IsValid());
    std::vector<Shown> shown = FramesShown(*cut, 1.5f);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(InOrder(shown));
    for (const Shown& frame : shown)
        EXPECT_NEAR(frame.luma, RampLuma(frame.number), 2) << frame.number;
    EXPECT_GT(shown.back().number, 2u);
    EXPECT_LT(shown.back().number, 29u);
    EXPECT_TRUE(cut->IsFinished());

    // A damaged page in the middle is skipped; the frames after it keep
    // their times.
    Bytes damaged = movie;
    damaged[headers + data / 3] ^= 0x5A;
    ph::Pointer<wf::TheoraVideoClip> clip = ClipOf(damaged);
    ASSERT_TRUE(clip->IsValid());
    shown = FramesShown(*clip, 1.5f);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(InOrder(shown));
    EXPECT_LT(shown.size(), 29u) << "the damaged page's frames are gone";
    EXPECT_EQ(shown.back().number, 29u);
    for (const Shown& frame : shown)
        if (frame.number >= 25) {
            EXPECT_NEAR(frame.luma, RampLuma(frame.number), 2) << frame.number;
        }
    EXPECT_TRUE(clip->IsFinished());
}

} // namespace

/*
 * Checks AudioStream playback on a loopback AudioDevice, where the test pulls the mixed output
 * itself through Render, so samples and positions are exact frame counts. Each fixture test writes
 * a generated tone into a TempFolder, opens it as an AudioSampleSource and wraps it in a stream,
 * either loaded whole or streamed as set by the suite's bool parameter. Expected output is
 * recomputed with ToneSample at the frame where the stream should be. Separate tests cover
 * decoding several formats, rejecting broken files with a log line that names the path, a stream
 * on a real-time output kept going by its own worker, and opening a device when no backend is
 * usable.
 */
#include "platform/AudioDevice.h"
#include "platform/AudioSampleSource.h"
#include "platform/AudioStream.h"
#include "tests/support/AudioTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

using namespace audiotest;

namespace {

const int kRate = 44100;

// The bool parameter chooses streamed (true) or whole-file (false) loading for every TEST_P below.
class AudioStreamTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        device_ = Adopt(AudioDevice::OpenLoopback(kRate));
        ASSERT_TRUE(device_);
    }

    bool Streaming() const { return GetParam(); }

    ph::Pointer<AudioStream> Open(const std::string& name, const Tone& tone)
    {
        std::string path = folder_.Path(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT can only be used in functions that
        // return void; a failed write still shows up as a null stream.
        EXPECT_TRUE(WriteTone(path, tone));
        ph::Pointer<AudioSampleSource> source = Adopt(AudioSampleSource::Open(path));
        if (!source)
            return nullptr;
        return AudioStream::Open(device_.Get(), source.Get(), Streaming());
    }

    ph::Pointer<AudioStream> OpenTone(double seconds)
    {
        Tone tone;
        tone.seconds = seconds;
        return Open("tone.wav", tone);
    }

    // Renders from this fixture's device; the stream advances by exactly the number of frames
    // rendered.
    std::vector<float> Render(double seconds) { return audiotest::Render(device_.Get(), seconds); }

    // The rendered frames [from, from + count) are the tone from `tonePosition` on.
    static void ExpectTone(const std::vector<float>& out, size_t from, int64_t tonePosition,
                           size_t count, double gain = 1.0)
    {
        Tone tone;
        for (size_t i = 0; i < count; ++i) {
            double expected = gain * ToneSample(tone, tonePosition + static_cast<int64_t>(i));
            ASSERT_NEAR(out[2 * (from + i)], expected, 1e-3) << "frame " << from + i;
            ASSERT_NEAR(out[2 * (from + i) + 1], expected, 1e-3) << "frame " << from + i;
        }
    }

    // Requires an RMS of exactly zero, so any leftover sound, however quiet, fails the check.
    static void ExpectSilence(const std::vector<float>& out, size_t from, size_t count)
    {
        EXPECT_EQ(Rms(out, from, count), 0.0) << "from frame " << from;
    }

    TempFolder folder_;
    ph::Pointer<AudioDevice> device_;
};

// Names the two runs "Streamed" and "LoadedWhole" in test output instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(LoadedAndStreamed, AudioStreamTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Streamed" : "LoadedWhole";
                         });

TEST_P(AudioStreamTest, PlaysTheToneIntoTheMix)
{
    ph::Pointer<AudioStream> stream = OpenTone(1.0);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetSampleRate(), kRate);
    EXPECT_EQ(stream->GetLength(), kRate);
    EXPECT_FALSE(stream->IsPlaying());
    // A stream that has not been told to play adds nothing to the mix.
    ExpectSilence(Render(0.05), 0, 2205);

    stream->Play();
    EXPECT_TRUE(stream->IsPlaying());
    std::vector<float> out = Render(0.1);
    ExpectTone(out, 0, 0, 4410);
    EXPECT_EQ(stream->GetPosition(), 4410);
}

TEST_P(AudioStreamTest, StopPausesAndPlayContinuesFromThere)
{
    ph::Pointer<AudioStream> stream = OpenTone(1.0);
    ASSERT_TRUE(stream);
    stream->Play();
    Render(0.25);
    stream->Stop();
    EXPECT_FALSE(stream->IsPlaying());
    // 0.25 s at 44100 is 11025 frames, and Stop keeps that position.
    EXPECT_EQ(stream->GetPosition(), 11025);

    ExpectSilence(Render(0.1), 0, 4410);
    EXPECT_EQ(stream->GetPosition(), 11025);

    stream->Play();
    ExpectTone(Render(0.05), 0, 11025, 2205);
    EXPECT_EQ(stream->GetPosition(), 11025 + 2205);
}

TEST_P(AudioStreamTest, PlayWhilePlayingContinues)
{
    ph::Pointer<AudioStream> stream = OpenTone(1.0);
    ASSERT_TRUE(stream);
    stream->Play();
    Render(0.1);
    // A second Play while playing neither rewinds nor skips: the position stays at 4410 and the
    // tone goes on from there.
    stream->Play();
    EXPECT_EQ(stream->GetPosition(), 4410);
    ExpectTone(Render(0.05), 0, 4410, 2205);
}

TEST_P(AudioStreamTest, ResetAndSetPositionKeepThePlayState)
{
    ph::Pointer<AudioStream> stream = OpenTone(1.0);
    ASSERT_TRUE(stream);

    stream->Play();
    Render(0.2);
    stream->Reset();
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);
    ExpectTone(Render(0.05), 0, 0, 2205);

    // Position 30000 lies within the one-second, 44100-frame tone, and the stream keeps playing
    // from there.
    stream->SetPosition(30000);
    EXPECT_TRUE(stream->IsPlaying());
    ExpectTone(Render(0.05), 0, 30000, 2205);

    stream->Stop();
    stream->Reset();
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);
    stream->SetPosition(20000);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 20000);
    ExpectSilence(Render(0.05), 0, 2205);
    stream->Play();
    ExpectTone(Render(0.05), 0, 20000, 2205);

    // Past the end is the end.
    stream->SetPosition(10 * kRate);
    // 10 × 44100 is beyond the 44100 frames of the tone, and the stream treats this like reaching
    // the end: it rewinds to 0 and stops.
    EXPECT_EQ(stream->GetPosition(), 0);
    EXPECT_FALSE(stream->IsPlaying());
}

TEST_P(AudioStreamTest, EndingByItselfStopsAndRewinds)
{
    ph::Pointer<AudioStream> stream = OpenTone(0.3); // 13230 frames, several buffers
    ASSERT_TRUE(stream);
    stream->Play();
    // 0.5 s is 22050 frames: 13230 of tone, then 8820 of silence once the stream has ended.
    std::vector<float> out = Render(0.5);
    ExpectTone(out, 0, 0, 13230);
    ExpectSilence(out, 13230, 22050 - 13230);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);

    stream->Play();
    ExpectTone(Render(0.05), 0, 0, 2205);
}

TEST_P(AudioStreamTest, PositionCountsAcrossBuffers)
{
    ph::Pointer<AudioStream> stream = OpenTone(2.0);
    ASSERT_TRUE(stream);
    stream->Play();
    std::vector<float> out = Render(1.5);
    // 1.5 s is 66150 frames; only the last 6150 are compared, so the position and the samples are
    // checked well after several buffers.
    EXPECT_EQ(stream->GetPosition(), 66150);
    ExpectTone(out, 60000, 60000, 6150);
}

TEST_P(AudioStreamTest, RepeatWrapsThePosition)
{
    ph::Pointer<AudioStream> stream = OpenTone(0.5); // 22050 frames
    ASSERT_TRUE(stream);
    stream->SetRepeat(true);
    EXPECT_TRUE(stream->GetRepeat());
    stream->Play();
    std::vector<float> out = Render(1.2);
    EXPECT_TRUE(stream->IsPlaying());
    // 1.2 s is 52920 frames, three rounds into the 22050-frame tone: 52920 − 2 × 22050 = 8820.
    // Frames from 22050 on restart the tone at 0, and frames from 50000 on are tone frame 5900.
    EXPECT_EQ(stream->GetPosition(), 52920 % 22050);
    ExpectTone(out, 22050, 0, 1000);
    ExpectTone(out, 50000, 50000 - 44100, 2920);
}

TEST_P(AudioStreamTest, ShortSoundRepeatsManyTimesPerBuffer)
{
    Tone tone;
    tone.seconds = 300.0 / kRate; // three periods of the tone
    ph::Pointer<AudioStream> stream = Open("short.wav", tone);
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->GetLength(), 300);
    stream->SetRepeat(true);
    stream->Play();
    std::vector<float> out = Render(1.0);
    ExpectTone(out, 0, 0, 44100); // the tone is periodic in 300 frames
    // 44100 is exactly 147 rounds of 300, so the position ends at 0.
    EXPECT_EQ(stream->GetPosition(), 44100 % 300);
}

TEST_P(AudioStreamTest, RepeatSwitchedOffEndsAtTheEndOfThisRound)
{
    ph::Pointer<AudioStream> stream = OpenTone(0.5);
    ASSERT_TRUE(stream);
    stream->SetRepeat(true);
    stream->Play();
    // 0.45 s is 19845 frames, 2205 short of the end.
    Render(0.45); // the queue now reaches past the end into the next round
    stream->SetRepeat(false);
    std::vector<float> out = Render(0.2);
    // 0.2 s is 8820 frames: the 2205 frames left of this round, then 6615 frames of silence
    // because repeat was switched off.
    ExpectTone(out, 0, 19845, 2205);
    ExpectSilence(out, 2205, 8820 - 2205);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);

    // And switched on again after decoding reached the end: plays on.
    stream->Play();
    Render(0.45);
    stream->SetRepeat(true);
    out = Render(0.2);
    // The same 19845 frames again: the first 2205 rendered frames end the round, and the next 2205
    // start the tone over at 0.
    ExpectTone(out, 2205, 0, 2205);
    EXPECT_TRUE(stream->IsPlaying());
}

TEST_P(AudioStreamTest, VolumeScalesTheMixAndIsClamped)
{
    ph::Pointer<AudioStream> stream = OpenTone(1.0);
    ASSERT_TRUE(stream);
    EXPECT_FLOAT_EQ(stream->GetVolume(), 1.0f);
    stream->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(stream->GetVolume(), 0.5f);
    stream->Play();
    ExpectTone(Render(0.1), 0, 0, 4410, 0.5);

    stream->SetVolume(1.7f);
    // Volume is clamped to 0 to 1: 1.7 reads back as 1 and −2 as 0.
    EXPECT_FLOAT_EQ(stream->GetVolume(), 1.0f);
    stream->SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(stream->GetVolume(), 0.0f);
    Render(0.05); // the mixer eases into a new gain
    ExpectSilence(Render(0.05), 0, 2205);
}

// Only a raw pointer to the device is kept after the fixture's reference is reset; the stream must
// still render through it.
TEST_P(AudioStreamTest, SoundOutlivesTheOpenersDeviceReference)
{
    ph::Pointer<AudioStream> stream = OpenTone(1.0);
    ASSERT_TRUE(stream);
    AudioDevice* device = device_.Get();
    device_.Reset(); // the stream's own reference keeps device and context
    stream->Play();
    std::vector<float> out(2 * 2205);
    // RenderSamples takes a frame count, and the buffer holds two floats per frame, 4410 for 2205
    // frames.
    device->RenderSamples(out.data(), 2205);
    ExpectTone(out, 0, 0, 2205);
    stream->Stop();
    EXPECT_EQ(stream->GetPosition(), 2205);
}

// Every format the game ships, with rates other than the output's.
TEST(AudioFormatTest, DecodesWavFlacAndOgg)
{
    // exact marks the lossless formats, whose decoded samples are compared with the tone; Vorbis
    // is only checked by loudness.
    struct Case {
        const char* name;
        int format;
        int rate;
        int channels;
        bool exact;
    } cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, true},
        {"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, true},
        {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, false},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, true},
    };
    TempFolder folder;
    ph::Pointer<AudioDevice> device = Adopt(AudioDevice::OpenLoopback(kRate));
    ASSERT_TRUE(device);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tone tone;
        tone.format = c.format;
        tone.sampleRate = c.rate;
        tone.channels = c.channels;
        ASSERT_TRUE(WriteTone(folder.Path(c.name), tone));
        ph::Pointer<AudioSampleSource> source = Adopt(AudioSampleSource::Open(folder.Path(c.name)));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->GetSampleRate(), c.rate);
        EXPECT_EQ(source->GetChannelCount(), c.channels);
        // The tone is expected to hold one second of frames at the file's own rate, for example
        // 48000 for the FLAC case.
        EXPECT_EQ(source->GetFrameCount(), c.rate);

        ph::Pointer<AudioStream> stream = AudioStream::Open(device.Get(), source.Get(), false);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->GetSampleRate(), c.rate);
        if (c.exact) {
            std::vector<int16_t> first(64 * c.channels);
            // Decoding is exact for lossless formats (checked on a fresh source).
            ph::Pointer<AudioSampleSource> check = Adopt(AudioSampleSource::Open(folder.Path(c.name)));
            ASSERT_EQ(check->ReadFrames(first.data(), 64), 64);
            for (int i = 0; i < 64; ++i)
                EXPECT_NEAR(first[i * c.channels] / 32768.0, ToneSample(tone, i), 1.0 / 16384);
        }
        stream->Play();
        std::vector<float> out = Render(device.Get(), 0.5);
        double full = tone.amplitude / std::sqrt(2.0);
        if (c.channels == 2) {
            // The RMS of a sine is its amplitude / √2. It is measured over frames 2205 to 19844,
            // leaving the first 0.05 s out, and must be within 5 %.
            EXPECT_NEAR(Rms(out, 2205, 17640), full, 0.05 * full);
        } else {
            // Mono is panned to the centre, somewhat quieter in each channel.
            EXPECT_GT(Rms(out, 2205, 17640), 0.5 * full);
        }
        // Resampling to the output's rate delays by a few frames.
        EXPECT_NEAR(stream->GetPosition(), c.rate / 2, 4);
    }
}

TEST(AudioFormatTest, BrokenFilesFailToLoadWithALogLine)
{
    TempFolder folder;
    ph::Pointer<AudioDevice> device = Adopt(AudioDevice::OpenLoopback(kRate));
    ASSERT_TRUE(device);

    Tone tone;
    tone.seconds = 0.5;
    // keep is the fraction of the file left after truncation, 1.0 keeping it whole; an ASSERT
    // inside the lambda only returns from the lambda.
    auto makeTone = [&](const std::string& name, int format, double keep) {
        Tone t = tone;
        t.format = format;
        ASSERT_TRUE(WriteTone(folder.Path(name), t));
        if (keep < 1.0)
            TruncateFile(folder.Path(name), keep);
    };
    makeTone("half.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5);
    makeTone("half.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.5);
    makeTone("stub.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.02);
    makeTone("half.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.5);
    // Only 1 % of the file is kept, so "header.wav" is little more than its header.
    makeTone("header.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.01);
    WriteText(folder.Path("text.wav"), "this is not a sound, only some words");
    WriteText(folder.Path("empty.ogg"), "");
    {
        Tone six = tone;
        six.channels = 6;
        // A six-channel file that decodes fine; the cases below expect it to be refused.
        ASSERT_TRUE(WriteTone(folder.Path("six.wav"), six));
    }
    // A header that claims 2^36 - 1 frames for half a second of sound: the
    // claim must not decide how much memory decoding takes.
    makeTone("claims.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0);
    {
        // The 4-byte "fLaC" mark, the 4-byte block header and 13 bytes of stream info put the
        // count's first byte at offset 21.
        std::fstream file(folder.Path("claims.flac"), std::ios::in | std::ios::out | std::ios::binary);
        // "fLaC", the block header, then the stream info; its total sample
        // count is the low 4 bits of byte 13 and bytes 14 to 17.
        const std::streamoff totalSamples = 4 + 4 + 13;
        file.seekg(totalSamples);
        // OR with 0x0F sets the low 4 bits of byte 13 and keeps the high 4; with the four 0xff
        // bytes after it, all 36 count bits are set.
        const char high = static_cast<char>(file.get() | 0x0F);
        file.seekp(totalSamples);
        file.put(high);
        file.write("\xff\xff\xff\xff", 4);
        ASSERT_TRUE(file.good());
    }

    struct Case {
        const char* name;
        bool streamed;
    } cases[] = {
        {"missing.wav", false}, {"text.wav", false}, {"empty.ogg", true},
        {"header.wav", false},  {"half.wav", false}, {"half.wav", true},
        {"half.flac", false},   {"stub.flac", true}, {"half.ogg", true},
        {"six.wav", false},     {"claims.flac", false}, {"", false},
    };
    // A case passes when either the source or the stream fails to open, and in both cases the log
    // must contain the full path. "missing.wav" is never written and "" makes the path the folder
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.streamed ? " streamed" : " whole"));
        LogCapture log;
        std::string path = folder.Path(c.name);
        ph::Pointer<AudioSampleSource> source = Adopt(AudioSampleSource::Open(path));
        ph::Pointer<AudioStream> stream;
        if (source)
            stream = AudioStream::Open(device.Get(), source.Get(), c.streamed);
        EXPECT_FALSE(stream);
        // On failure, shows the first captured line so the message that was logged can be compared
        // with the path.
        EXPECT_TRUE(log.Contains(path)) << (log.Lines().empty() ? "no log line" : log.Lines()[0]);
    }
}

// A stream whose data breaks off after a good start plays what there is, then
// ends with a log line.
TEST(AudioFormatTest, StreamThatBreaksOffEndsWithALogLine)
{
    TempFolder folder;
    ph::Pointer<AudioDevice> device = Adopt(AudioDevice::OpenLoopback(kRate));
    ASSERT_TRUE(device);
    Tone tone;
    tone.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    tone.seconds = 2.0;
    std::string path = folder.Path("cut.flac");
    ASSERT_TRUE(WriteTone(path, tone));
    // Half of the 2 s file is kept, so the stream opens on a good header and its data breaks off
    // partway through.
    TruncateFile(path, 0.5);

    LogCapture log;
    ph::Pointer<AudioSampleSource> source = Adopt(AudioSampleSource::Open(path));
    ASSERT_TRUE(source);
    ph::Pointer<AudioStream> stream = AudioStream::Open(device.Get(), source.Get(), true);
    ASSERT_TRUE(stream);
    stream->Play();
    std::vector<float> out = Render(device.Get(), 2.0);
    // The first 0.1 s must be real sound, not silence; the rest of the render includes the break.
    EXPECT_GT(Rms(out, 0, 4410), 0.1);
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0);
    EXPECT_TRUE(log.Contains(path));
}

// On a real-time output nothing calls in while the sound plays: the layer's
// worker keeps the queue filled and notices the end.
TEST(AudioRealTimeTest, StreamPlaysOnWithoutCallsAndEnds)
{
    TempFolder folder;
    ph::Pointer<AudioDevice> device = Adopt(AudioDevice::OpenDefault());
    // The message on failure points at the test main, which selects the output this test relies
    // on.
    ASSERT_TRUE(device) << "the null output is selected by the test main";
    EXPECT_FALSE(device->IsLoopback());
    Tone tone;
    tone.seconds = 1.0;
    ASSERT_TRUE(WriteTone(folder.Path("tone.ogg"), tone));
    ph::Pointer<AudioSampleSource> source = Adopt(AudioSampleSource::Open(folder.Path("tone.ogg")));
    ASSERT_TRUE(source);
    ph::Pointer<AudioStream> stream = AudioStream::Open(device.Get(), source.Get(), true);
    ASSERT_TRUE(stream);

    stream->Play();
    // Four buffers hold 0.37 s: without refills the position could not pass
    // them. Watched until the end rather than at set times, so a busy machine
    // that runs the test late does not fail it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int64_t furthest = 0;
    while (stream->IsPlaying() && std::chrono::steady_clock::now() < deadline) {
        furthest = std::max(furthest, stream->GetPosition());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Past half a second, and so past the 0.37 s that four buffers hold, which shows that refills
    // happened; at most the tone's own 44100 frames.
    EXPECT_GT(furthest, kRate / 2);
    EXPECT_LE(furthest, kRate);
    EXPECT_FALSE(stream->IsPlaying());
    // The worker noticed the end: the stream stopped and rewound without the test calling it.
    EXPECT_EQ(stream->GetPosition(), 0);
}

// Run in a fresh process: the audio library picks its backends once.
TEST(AudioDeviceDeathTest, OpeningFailsWithoutAUsableOutput)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The variable selects the audio library's backends. The old value is saved so it can be set
    // back at the end, and EXPECT_EXIT starts a child that inherits the bogus value set on the
    // next line.
    std::string previous = getenv("ALSOFT_DRIVERS") ? getenv("ALSOFT_DRIVERS") : "";
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    // The child exits with 0 only when OpenDefault returns null; the empty pattern places no
    // condition on what it writes to stderr.
    EXPECT_EXIT(
        {
            AudioDevice* device = AudioDevice::OpenDefault();
            std::exit(device ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    setenv("ALSOFT_DRIVERS", previous.c_str(), 1);
}

} // namespace

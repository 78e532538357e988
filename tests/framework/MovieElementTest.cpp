// Movie elements playing movies made by our encoder: the picture drawn at
// each time (read back from the screen), the soundtrack and the clock that
// follows it, pausing, ending, repeating, and files that cannot play.
#include "tests/framework/MovieFixture.h"

#include "framework/CompositeObject.h"
#include "foundation/Log.h"
#include "framework/media/AudioTrack.h"
#include "render/Animation.h"
#include "render/VideoTexture.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using namespace movietest;

constexpr uint32_t kWhite = 0xFFFFFF;

class MovieElementTest : public MovieFixture {};

TEST_F(MovieElementTest, FramesAppearInOrderAtTheirTimesAfterWhite)
{
    movie->PlayMovie("movies/ramp.ogv", "");
    ASSERT_TRUE(movie->IsPlaying());
    ASSERT_TRUE(movie->GetVideoTexture());
    EXPECT_EQ(movie->GetAnimation()->GetWidth(), 64.0f);
    EXPECT_EQ(movie->GetHotSpot().x, 32.0f);
    EXPECT_EQ(Shown(), kWhite) << "nothing due yet";

    struct Case {
        float dt;
        std::optional<int> frame; // none: still white
    };
    const Case steps[] = {
        {0.03f, {}}, // 25 per second: frame 1 is due at 0.04
        {0.02f, 1},  // frame 0 is passed over
        {0.04f, 2},
        {0.01f, 2},
        {0.9f, 25},  // a large step drops the frames in between
        {0.04f, 26},
        {1.0f, 29},  // the last frame stays
        {1.0f, 29},
    };
    float clock = 0.0f;
    for (const Case& step : steps) {
        clock += step.dt;
        SCOPED_TRACE(clock);
        Step(step.dt);
        const uint32_t expected = step.frame ? Grey(RampLuma(uint32_t(*step.frame))) : kWhite;
        EXPECT_TRUE(Near(Shown(), expected)) << std::hex << At(kX, kY) << " not " << expected;
    }
    EXPECT_TRUE(movie->GetClip()->IsFinished());
    EXPECT_TRUE(movie->IsPlaying()) << "an ended movie plays until stopped";
}

TEST_F(MovieElementTest, StoppedMoviesDrawNothingAndPlayingOnlyTakesNewNames)
{
    movie->PlayMovie("movies/ramp.ogv", "");
    Step(0.2f);
    wf::VideoClip* clip = movie->GetClip();
    movie->PlayMovie("other.ogv", "other.wav");
    EXPECT_EQ(movie->GetClip(), clip);
    EXPECT_EQ(movie->GetVideoName(), "other.ogv");
    EXPECT_EQ(movie->GetAudioName(), "other.wav");
    EXPECT_FALSE(Manager()->FindMusic("other.wav"));

    movie->StopMovie();
    EXPECT_FALSE(movie->IsPlaying());
    EXPECT_FALSE(movie->GetClip());
    EXPECT_EQ(Shown(), 0u) << "the black screen";
    Step(0.1f);
    EXPECT_EQ(movie->GetClock(), 0.2f) << "a stopped movie's clock stands";
}

TEST_F(MovieElementTest, FilesThatCannotPlayLeaveTheElementIdle)
{
    const Bytes ramp = RampMovie(10);
    WriteMovie("movies/cut.ogv", Bytes(ramp.begin(), ramp.begin() + ptrdiff_t(HeaderBytes(ramp) - 10)));
    WriteMovie("movies/text.ogv", Bytes(10, 'x'));
    audiotest::Tone tone;
    tone.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    tone.seconds = 0.3;
    ASSERT_TRUE(audiotest::WriteTone(folder / "movies/voice.ogg", tone));

    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"movies/missing.ogv", "Can't open movie file: movies/missing.ogv"},
        {"movies", "Can't open movie file: movies"},
        {"movies/voice.ogg", "Theora stream not found in file: movies/voice.ogg"},
        {"movies/cut.ogv", "Theora stream not found in file: movies/cut.ogv"},
        {"movies/text.ogv", "Theora stream not found in file: movies/text.ogv"},
    };
    // The missing file's line is a warning: let it through.
    struct Verbosity {
        Verbosity() { ph::SetLogVerbosity(ph::kLogWarning); }
        ~Verbosity() { ph::SetLogVerbosity(0); }
    } verbosity;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        audiotest::LogCapture log;
        movie->PlayMovie(c.file, "movies/ramp.wav");
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(movie->IsPlaying());
        EXPECT_FALSE(movie->GetClip());
        EXPECT_FALSE(movie->GetSoundtrack()) << "no soundtrack without a picture";
        EXPECT_FALSE(Manager()->FindMusic("movies/ramp.wav"));
        Step(0.1f);
        EXPECT_EQ(Shown(), 0u);
    }
    // A soundtrack that cannot be opened: the picture plays silently.
    movie->PlayMovie("movies/ramp.ogv", "movies/missing.wav");
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_FALSE(movie->GetSoundtrack());
    Step(0.05f);
    EXPECT_TRUE(Near(Shown(), Grey(RampLuma(1))));
}

TEST_F(MovieElementTest, TheSoundtrackPlaysAtTheMoviesVolumeAndLeadsTheClock)
{
    movie->setVolume(0.5f);
    movie->PlayMovie("movies/ramp.ogv", "movies/ramp.wav");
    wf::AudioTrack* track = movie->GetSoundtrack();
    ASSERT_TRUE(track);
    EXPECT_EQ(track, Manager()->FindMusic("movies/ramp.wav"));
    EXPECT_TRUE(track->IsPlaying());
    EXPECT_FALSE(track->IsLooping());
    EXPECT_EQ(track->GetVolume(), 0.5f);
    // Track volume 0.5 times group volume 0.5.
    EXPECT_NEAR(Level(Step(0.3f)), 0.25, 0.02);

    // 0.1 s of sound ahead of the picture: the clock jumps to it.
    const float before = movie->GetClock();
    audiotest::Render(device.Get(), 0.1);
    Step(0.0f);
    EXPECT_NEAR(movie->GetClock(), before + 0.1f, 0.005f);
    // 0.1 s behind: the picture does not wait.
    movie->update(0.1f);
    EXPECT_NEAR(movie->GetClock(), before + 0.2f, 0.005f);
}

TEST_F(MovieElementTest, PausingKeepsPictureAndSoundtrackTogether)
{
    ph::Pointer<wf::CompositeObject> scene = ph::AdoptReference(new wf::CompositeObject());
    scene->Add(movie.Get());
    movie->PlayMovie("movies/ramp.ogv", "movies/ramp.wav");
    wf::AudioTrack* track = movie->GetSoundtrack();
    ASSERT_TRUE(track);
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ph::AutoreleasePool pool;
            scene->update(0.1f);
            audiotest::Render(device.Get(), 0.1);
        }
    };
    frames(5);
    EXPECT_NEAR(track->GetPosition(), 0.5f, 0.01f);

    movie->Stop();
    EXPECT_TRUE(movie->IsPaused());
    EXPECT_FALSE(track->IsPlaying());
    frames(10); // a second in which neither moves
    EXPECT_NEAR(movie->GetClock(), 0.5f, 0.01f);
    EXPECT_NEAR(track->GetPosition(), 0.5f, 0.01f);

    movie->Go();
    EXPECT_TRUE(track->IsPlaying());
    EXPECT_NEAR(track->GetPosition(), 0.5f, 0.01f) << "resumed where it paused";
    frames(5);
    EXPECT_NEAR(movie->GetClock(), 1.0f, 0.02f);
    EXPECT_NEAR(track->GetPosition(), movie->GetClock(), 0.05f);
    EXPECT_TRUE(Near(Shown(), Grey(RampLuma(25))));

    // Stop and Go on an element whose soundtrack has ended start nothing.
    movie->StopMovie();
    EXPECT_FALSE(track->IsPlaying());
    movie->Stop();
    movie->Go();
    EXPECT_FALSE(track->IsPlaying());
    scene->RemoveAllChildren();
}

TEST_F(MovieElementTest, AnElementThatDiesStopsItsSoundtrackAndDecoder)
{
    movie->PlayMovie("movies/ramp.ogv", "movies/ramp.wav");
    Step(0.2f);
    ph::Pointer<wf::AudioTrack> track = movie->GetSoundtrack();
    ph::Pointer<wf::VideoClip> clip = movie->GetClip();
    ASSERT_TRUE(track && clip);
    EXPECT_TRUE(track->IsPlaying());

    // Marked dead: its next update lets everything go and asks to be dropped.
    movie->Destroy();
    EXPECT_FALSE(movie->update(0.1f));
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_EQ(clip->GetRefCount(), 1) << "the element let the decoder go";
    EXPECT_FALSE(movie->IsPlaying());

    // Deleted while playing.
    wf::MovieElement* second = new wf::MovieElement();
    second->PlayMovie("movies/ramp.ogv", "movies/ramp.wav");
    EXPECT_EQ(second->GetSoundtrack(), track.Get());
    EXPECT_TRUE(track->IsPlaying());
    clip = second->GetClip();
    second->Release();
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_EQ(track->GetPosition(), 0.0f);
    EXPECT_EQ(clip->GetRefCount(), 1);
}

TEST_F(MovieElementTest, ARepeatingMovieStartsAgainAfterItsLastFrame)
{
    WriteMovie("movies/short.ogv", RampMovie(5));
    movie->SetRepeat(true);
    movie->PlayMovie("movies/short.ogv", "movies/ramp.wav");
    std::vector<int> shown;
    for (int i = 0; i < 12; ++i) {
        Step(0.04f);
        const uint32_t colour = Shown();
        int frame = -1;
        for (int n = 0; n < 5; ++n)
            if (Near(colour, Grey(RampLuma(uint32_t(n)))))
                frame = n;
        shown.push_back(frame);
    }
    // Once the last frame has been shown the movie starts over: its frame 1
    // follows (frame 0 is passed over as at the start).
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    EXPECT_LT(movie->GetSoundtrack()->GetPosition(), 0.1f) << "the soundtrack starts over too";

    // The file gone: one failure to open it, and the last frame stays.
    std::remove((folder / "movies/short.ogv").c_str());
    audiotest::LogCapture log;
    for (int i = 0; i < 10; ++i)
        Step(0.04f);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& line) { return line.find("short.ogv") != std::string::npos; }),
              1);
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_TRUE(Near(Shown(), Grey(RampLuma(4))));
}

} // namespace

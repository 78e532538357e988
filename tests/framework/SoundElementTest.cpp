/*
 * Tests that sound and voice elements find a loaded track by name only in their own group, and
 * that every operation on an element acts on that shared track: play, pause, stop, looping,
 * volume, the fade on destruction. Before each test the fixture loads "beep" into the sound group
 * and "line" into the voice group. Make builds an element through Adopt, and the tests read Level
 * of each advanced Frame to see what is audible.
 */
#include "foundation/AutoreleasePool.h"
#include "framework/CompositeObject.h"
#include "framework/media/SoundElement.h"
#include "framework/media/VoiceElement.h"
#include "tests/framework/AudioFixture.h"

using namespace audiotest;

namespace {

class SoundElementTest : public ProcessManagerTest {
protected:
    void SetUp() override
    {
        ProcessManagerTest::SetUp();
        beep_ = Manager()->addSound("beep", "beep.wav");
        line_ = Manager()->addVoice("line", "line.wav");
        // If either track failed to load, every test would fail against a null track, so the
        // fixture stops here.
        ASSERT_TRUE(beep_ && line_);
    }

    template <class T>
    static ph::Pointer<T> Make(const std::string& name)
    {
        return Adopt(new T(name));
    }

    wf::AudioTrack* beep_ = nullptr;
    wf::AudioTrack* line_ = nullptr;
};

TEST_F(SoundElementTest, FindsItsTrackInItsOwnGroupAndResetsItsVolume)
{
    // Both volumes are lowered before any element exists, so the 1.0 checks below show that
    // building an element resets its track's volume.
    beep_->SetVolume(0.3f);
    line_->SetVolume(0.3f);
    ph::Pointer<wf::SoundElement> sound = Make<wf::SoundElement>("beep");
    ph::Pointer<wf::VoiceElement> voice = Make<wf::VoiceElement>("line");
    EXPECT_EQ(sound->GetTrack(), beep_);
    EXPECT_EQ(voice->GetTrack(), line_);
    EXPECT_EQ(beep_->GetVolume(), 1.0f);
    EXPECT_EQ(line_->GetVolume(), 1.0f);
    EXPECT_EQ(sound->GetTrackName(), "beep");

    // A sound is not a voice line, and the other way round.
    EXPECT_EQ(Make<wf::SoundElement>("line")->GetTrack(), nullptr);
    // Lookup is per group: "line" is a voice track, so a sound element finds nothing, and "beep"
    // is not found by a voice element.
    EXPECT_EQ(Make<wf::VoiceElement>("beep")->GetTrack(), nullptr);
}

TEST_F(SoundElementTest, WithoutATrackEveryOperationDoesNothing)
{
    // An empty name and a name that was never loaded both leave the element without a track.
    for (const char* name : {"", "never loaded"}) {
        SCOPED_TRACE(name);
        ph::Pointer<wf::SoundElement> sound = Make<wf::SoundElement>(name);
        ph::Pointer<wf::VoiceElement> voice = Make<wf::VoiceElement>(name);
        EXPECT_EQ(sound->GetTrack(), nullptr);
        sound->Play(true);
        sound->Pause();
        sound->SetVolume(0.5f);
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(sound->GetVolume(), 0.0f);
        sound->StopSound();
        voice->Play(false);
        voice->SetVolume(0.5f);
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(voice->GetVolume(), 0.0f);
        voice->StopSound();
        // Silence after the frame shows that none of the calls started anything.
        EXPECT_EQ(Level(Frame(0.1f)), 0.0);
    }
    // The trackless element's SetVolume never reached a real track.
    EXPECT_EQ(beep_->GetVolume(), 1.0f);
}

TEST_F(SoundElementTest, PlayPauseAndStop)
{
    ph::Pointer<wf::SoundElement> sound = Make<wf::SoundElement>("beep");
    sound->Play(false);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_NEAR(Level(Frame(0.3f)), 1.0, 0.01);

    sound->Pause();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(Level(Frame(0.2f)), 0.0);
    sound->Play(false);
    // The 0.3 s frame moved the position to 0.3; the paused 0.2 s frame did not advance it.
    EXPECT_NEAR(beep_->GetPosition(), 0.3f, 1e-4); // on from where it paused
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);

    sound->StopSound();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(beep_->GetPosition(), 0.0f);
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);

    // Looping carries on past the end of the one-second sound.
    sound->Play(true);
    // Twelve frames of 0.1 s is 1.2 s; looping the one-second sound wraps the position to 0.2.
    for (int i = 0; i < 12; ++i)
        Frame(0.1f);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_NEAR(beep_->GetPosition(), 0.2f, 1e-3);
    sound->Play(false); // looping off again: it ends by itself
    // From 0.2, nine more frames reach 1.1 s, past the end, so the unlooped sound has stopped.
    for (int i = 0; i < 9; ++i)
        Frame(0.1f);
    EXPECT_FALSE(sound->IsPlaying());

    ph::Pointer<wf::VoiceElement> voice = Make<wf::VoiceElement>("line");
    voice->Play(false);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
    voice->StopSound();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);
}

TEST_F(SoundElementTest, VolumeIsTheSharedTracksVolume)
{
    ph::Pointer<wf::SoundElement> first = Make<wf::SoundElement>("beep");
    first->SetVolume(0.5f);
    EXPECT_EQ(beep_->GetVolume(), 0.5f);
    first->Play(false);
    Manager()->SetSoundVolume(0.8f);
    // The level is the track volume times the group volume: 0.5 × 0.8 = 0.4.
    EXPECT_NEAR(Level(Frame(0.1f)), 0.4, 0.01);

    first->SetVolume(1.7f);
    // Volume is clamped to 1.0.
    EXPECT_EQ(first->GetVolume(), 1.0f);
    first->SetVolume(0.25f);

    // A second element of the same sound starts it over at full volume, for
    // the first one too.
    ph::Pointer<wf::SoundElement> second = Make<wf::SoundElement>("beep");
    EXPECT_EQ(first->GetVolume(), 1.0f);
    // After the reset, the level is 1.0 × 0.8 = 0.8.
    EXPECT_NEAR(Level(Frame(0.1f)), 0.8, 0.01);
}

TEST_F(SoundElementTest, DestroyingTheElementStopsItsTrack)
{
    ph::Pointer<wf::SoundElement> sound = Make<wf::SoundElement>("beep");
    sound->Play(true);
    Frame(0.1f);
    // Dropping the last reference destroys the element, which stops its track and rewinds it to 0.
    sound.Reset();
    EXPECT_FALSE(beep_->IsPlaying());
    EXPECT_EQ(beep_->GetPosition(), 0.0f);
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);

    // In the scene: taken out of its parent, it plays until the pool drains.
    ph::Pointer<wf::CompositeObject> parent = Adopt(new wf::CompositeObject);
    {
        ph::AutoreleasePool pool;
        auto* voice = new wf::VoiceElement("line");
        parent->Add(voice);
        // The parent now holds the only reference; after Remove the voice keeps playing until this
        // pool's scope ends.
        voice->Release();
        voice->Play(false);
        parent->Remove(voice);
        EXPECT_TRUE(line_->IsPlaying());
    }
    EXPECT_FALSE(line_->IsPlaying());

    // The track stays loaded for the next element and callers by name.
    EXPECT_EQ(Manager()->FindSound("beep"), beep_);
    // The track outlives its elements and still plays by name.
    Manager()->PlaySound("beep", false);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(SoundElementTest, AFadingTrackFadesOutAfterItsElementIsGone)
{
    ph::Pointer<wf::SoundElement> sound = Make<wf::SoundElement>("beep");
    beep_->SetFade(true);
    sound->Play(true);
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    sound.Reset();
    EXPECT_TRUE(beep_->IsPlaying());
    // After one looped second the element goes, yet the faded track is about half as loud 0.5 s
    // later and silent after another 0.6 s.
    EXPECT_NEAR(Level(Frame(0.5f)), 0.5, 0.15);
    Frame(0.6f);
    EXPECT_FALSE(beep_->IsPlaying());
}

TEST_F(SoundElementTest, ElementOutlivesTheTracksRemovalFromItsGroup)
{
    ph::Pointer<wf::SoundElement> sound = Make<wf::SoundElement>("beep");
    Manager()->RemoveSound("beep");
    EXPECT_EQ(Manager()->FindSound("beep"), nullptr);
    sound->Play(false);
    EXPECT_TRUE(sound->IsPlaying());
    // The element still reaches a track the manager no longer finds by name.
    EXPECT_NEAR(Level(Render(device_.Get(), 0.1)), 1.0, 0.01);
    sound.Reset();
    EXPECT_EQ(Level(Render(device_.Get(), 0.1)), 0.0);
}

} // namespace

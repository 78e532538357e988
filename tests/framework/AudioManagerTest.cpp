/*
 * Tests drive an AudioManagerImpl that plays into a loopback device, using tone files written into
 * a temporary folder that BasePathScope makes the program's folder. Each test loads tracks by name
 * into the sound, music or voice group. Frame then advances time by calling the manager's Update
 * and rendering the same span of output. Level judges what was heard by comparing that output's
 * RMS with the full test tone. By C++ member order, the folder and base path exist before the
 * device and manager, and the manager is destroyed before the device it plays into.
 */
#include "framework/media/AudioManagerImpl.h"
#include "framework/media/AudioTrackImpl.h"
#include "tests/support/AudioTestFiles.h"

#include <gtest/gtest.h>

using namespace audiotest;

namespace {

// Sample rate of the loopback device; Level also uses it to turn a skip time into a sample count.
const int kRate = 44100;
const double kAmplitude = 0.5;
// RMS of the test tone over both channels at full volume.
const double kFullLevel = kAmplitude / std::sqrt(2.0);

// Each test builds its own manager_, so no loaded track or volume carries over from one test to
// the next.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = Adopt(AudioDevice::OpenLoopback(kRate));
        ASSERT_TRUE(device_);
        // The device must be open before any add call succeeds; AudioManagerClosedTest shows loads
        // return null on a manager that never opened one.
        ASSERT_TRUE(manager_.OpenDevice(device_.Get()));
        WriteSound("beep.wav", 1.0, kAmplitude);
        WriteSound("theme.wav", 2.0, kAmplitude);
        // quiet.wav reads as a Level of about 0.2, which lets a test tell which file a name ended
        // up bound to.
        WriteSound("quiet.wav", 1.0, 0.1);
        // The voice file is FLAC, so loading through a non-WAV reader is covered too.
        WriteSound("voice.flac", 1.0, kAmplitude, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    }

    void WriteSound(const std::string& name, double seconds, double amplitude,
                    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
    {
        Tone tone;
        tone.seconds = seconds;
        tone.amplitude = amplitude;
        tone.format = format;
        // An ASSERT in a void helper only returns from the helper; the failure is recorded but
        // SetUp carries on.
        ASSERT_TRUE(WriteTone(folder_.Path(name), tone));
    }

    // One frame of the game: the manager's update, then dt seconds of output.
    std::vector<float> Frame(float dt)
    {
        // Update runs before Render so that any volume or fade change the update makes is already
        // in this frame's output.
        manager_.Update(dt);
        return Render(device_.Get(), dt);
    }

    // Level of a rendered frame relative to the full tone, leaving out the
    // first 10 ms in which the mixer eases into a new gain.
    static double Level(const std::vector<float>& out)
    {
        // kRate / 100 is 441 samples, which is 10 ms. The output is interleaved stereo, so
        // out.size() / 2 counts frames; a 0.1 s frame has 4410, and the last 3969 are measured.
        const size_t skip = kRate / 100;
        return Rms(out, skip, out.size() / 2 - skip) / kFullLevel;
    }

    // The cast assumes every track the manager hands out is an AudioTrackImpl; it reaches
    // accessors such as GetAppliedVolume and the fade remainders that AudioTrack lacks.
    static wf::AudioTrackImpl* Impl(wf::AudioTrack* track)
    {
        return static_cast<wf::AudioTrackImpl*>(track);
    }

    TempFolder folder_;
    BasePathScope basePath_{folder_.Base()};
    ph::Pointer<AudioDevice> device_;
    wf::AudioManagerImpl manager_;
};

TEST_F(AudioManagerTest, LoadedSoundPlaysByNameAndIsHeard)
{
    wf::AudioTrack* beep = manager_.addSound("beep", "beep.wav");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->GetName(), "beep");
    EXPECT_EQ(manager_.FindSound("beep"), beep);
    EXPECT_EQ(manager_.FindMusic("beep"), nullptr);
    // A loaded but unplayed track adds nothing, exactly zero.
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);

    manager_.PlaySound("beep", false);
    EXPECT_TRUE(beep->IsPlaying());
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
    // The position advances by the output actually rendered, so one 0.1 s frame moves it to 0.1.
    EXPECT_NEAR(beep->GetPosition(), 0.1f, 1e-4);

    manager_.StopSound("beep");
    EXPECT_FALSE(beep->IsPlaying());
    // Stop rewinds as well as silencing.
    EXPECT_EQ(beep->GetPosition(), 0.0f);
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);
}

TEST_F(AudioManagerTest, LoadingTheSameNameTwiceKeepsTheFirstFile)
{
    wf::AudioTrack* first = manager_.addSound("beep", "beep.wav");
    ASSERT_NE(first, nullptr);
    // The first load of a name wins: a later add returns the existing track even when its file is
    // missing. The level stays 1.0 rather than quiet.wav's 0.2.
    EXPECT_EQ(manager_.addSound("beep", "quiet.wav"), first);
    EXPECT_EQ(manager_.addSound("beep", "missing.wav"), first);
    manager_.PlaySound("beep", false);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);

    // The groups are separate: the same name may be music too.
    wf::AudioTrack* music = manager_.addMusic("beep", "quiet.wav");
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music, first);
}

TEST_F(AudioManagerTest, FilesAreFoundUnderTheProgramsFolderInAnyLetterCase)
{
    std::filesystem::create_directories(folder_.Path("Data/Sounds"));
    WriteSound("Data/Sounds/Door.wav", 1.0, kAmplitude);
    // Names as scripts written for a case-insensitive system give them.
    for (const char* file : {"Data/Sounds/Door.wav", "data/sounds/door.WAV", "DATA\\Sounds\\DOOR.wav"}) {
        SCOPED_TRACE(file);
        // Each spelling is also the track name, so every iteration loads its own track.
        wf::AudioTrack* door = manager_.addSound(file, file);
        ASSERT_NE(door, nullptr);
        door->Play();
        EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
        // Stopping each door before the next keeps only one tone in the mix, so each must read 1.0
        // on its own.
        door->Stop();
    }
    // The name is relative to the program's folder only.
    ph::FileSystem::Instance()->SetBasePath(folder_.Path("Data/"));
    // Once the base moves into Data/, a name that still starts with Data/ fails; it is not retried
    // against the earlier folder.
    EXPECT_EQ(manager_.addSound("elsewhere", "Data/Sounds/Door.wav"), nullptr);
    EXPECT_NE(manager_.addSound("here", "sounds/door.wav"), nullptr);
}

TEST_F(AudioManagerTest, BadFilesFailToLoadWithALogLineAndDisturbNothing)
{
    // The bad inputs are a file that is not audio, a cut WAV and a cut FLAC, along with a file
    // that does not exist.
    WriteText(folder_.Path("words.ogg"), "no sound in here");
    WriteSound("cut.wav", 1.0, kAmplitude);
    TruncateFile(folder_.Path("cut.wav"), 0.5);
    WriteSound("cut.flac", 1.0, kAmplitude, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    TruncateFile(folder_.Path("cut.flac"), 0.5);

    // The theme plays through every case to show that a failed load leaves current music
    // untouched.
    manager_.addMusic("theme", "theme.wav");
    manager_.PlayMusic("theme", false);
    Frame(0.1f);

    struct Case {
        const char* file;
        // Pointers to member functions let one loop try each group's add with that group's find.
        wf::AudioTrack* (wf::AudioManagerImpl::*load)(const ph::string&, const ph::string&);
        wf::AudioTrack* (wf::AudioManagerImpl::*find)(const ph::string&);
    } cases[] = {
        {"missing.wav", &wf::AudioManagerImpl::addSound, &wf::AudioManagerImpl::FindSound},
        {"missing.wav", &wf::AudioManagerImpl::addMusic, &wf::AudioManagerImpl::FindMusic},
        {"missing.wav", &wf::AudioManagerImpl::addVoice, &wf::AudioManagerImpl::FindVoice},
        {"words.ogg", &wf::AudioManagerImpl::addMusic, &wf::AudioManagerImpl::FindMusic},
        {"cut.wav", &wf::AudioManagerImpl::addSound, &wf::AudioManagerImpl::FindSound},
        {"cut.flac", &wf::AudioManagerImpl::addVoice, &wf::AudioManagerImpl::FindVoice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh capture for each case; the log line must carry the full path under the folder,
        // not just the given name.
        LogCapture log;
        EXPECT_EQ((manager_.*c.load)("broken", c.file), nullptr);
        EXPECT_EQ((manager_.*c.find)("broken"), nullptr);
        EXPECT_TRUE(log.Contains(folder_.Path(c.file)));
        // Playing what failed to load does nothing; the music plays on.
        manager_.PlaySound("broken", true);
        manager_.PlayMusic("broken", true);
        manager_.StopMusic("broken", true);
        manager_.pauseMusic("broken");
        EXPECT_FALSE(manager_.IsMusicPlaying("broken"));
        // A failed PlayMusic must not replace the current music.
        EXPECT_EQ(manager_.GetCurrentMusic(), manager_.FindMusic("theme"));
        EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
    }
    // A later load of the name with a good file works.
    EXPECT_NE(manager_.addSound("broken", "beep.wav"), nullptr);
}

TEST(AudioManagerClosedTest, WithoutAnOutputNothingLoads)
{
    TempFolder folder;
    BasePathScope basePath(folder.Base());
    Tone tone;
    ASSERT_TRUE(WriteTone(folder.Path("beep.wav"), tone));
    // This manager never opens a device, so every load below must return null.
    wf::AudioManagerImpl manager;
    EXPECT_FALSE(manager.IsOpen());
    EXPECT_EQ(manager.addSound("beep", "beep.wav"), nullptr);
    EXPECT_EQ(manager.addMusic("theme", "beep.wav"), nullptr);
    manager.PlaySound("beep", false);
    manager.PlayMusic("theme", true);
    EXPECT_FALSE(manager.IsMusicPlaying("theme"));
    // Update, SuspendAll and ResumeAll run here only to show that they do nothing harmful on a
    // closed manager.
    manager.Update(0.1f);
    manager.SuspendAll();
    manager.ResumeAll();

    // The process-wide manager starts the same way.
    wf::AudioManager* instance = wf::AudioManager::Instance();
    // Instance returns the same object on each call, and a fresh one starts with every group
    // volume at 1.
    EXPECT_EQ(instance, wf::AudioManager::Instance());
    EXPECT_EQ(instance->GetSoundVolume(), 1.0f);
    EXPECT_EQ(instance->GetMusicVolume(), 1.0f);
    EXPECT_EQ(instance->GetVoiceVolume(), 1.0f);
    EXPECT_EQ(instance->FindSound("beep"), nullptr);
}

TEST_F(AudioManagerTest, GroupVolumeTimesTrackVolumeIsHeardFromTheNextUpdate)
{
    wf::AudioTrack* beep = manager_.addSound("beep", "beep.wav");
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    wf::AudioTrack* voice = manager_.addVoice("line", "voice.flac");
    ASSERT_TRUE(beep && theme && voice);

    manager_.SetSoundVolume(0.5f);
    beep->SetVolume(0.8f);
    beep->Play(); // Play applies track x group at once
    // 0.5 group times 0.8 track gives 0.4, applied by Play itself before any update.
    EXPECT_FLOAT_EQ(Impl(beep)->GetAppliedVolume(), 0.4f);
    EXPECT_NEAR(Level(Frame(0.1f)), 0.4, 0.01);

    beep->SetVolume(0.5f);
    // SetVolume alone leaves the applied volume at 0.4. The next Update applies 0.5 × 0.5 = 0.25,
    // which is what that frame's output shows.
    EXPECT_FLOAT_EQ(Impl(beep)->GetAppliedVolume(), 0.4f);
    EXPECT_NEAR(Level(Frame(0.1f)), 0.25, 0.01);
    beep->Stop();

    // Each group has its own volume; together they add up in the mix.
    manager_.SetSoundVolume(1.0f);
    manager_.SetMusicVolume(0.3f);
    // A group volume of zero silences the voice even though its own track volume is 1.
    manager_.SetVoiceVolume(0.0f);
    voice->Play();
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);
    voice->Stop();
    theme->Play();
    EXPECT_NEAR(Level(Frame(0.1f)), 0.3, 0.01);
}

TEST_F(AudioManagerTest, VolumesAreClamped)
{
    wf::AudioTrack* beep = manager_.addSound("beep", "beep.wav");
    ASSERT_NE(beep, nullptr);
    struct Case {
        float given;
        float stored;
    } cases[] = {{1.7f, 1.0f}, {-2.0f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        beep->SetVolume(c.given);
        EXPECT_EQ(beep->GetVolume(), c.stored);
        manager_.SetSoundVolume(c.given);
        EXPECT_EQ(manager_.GetSoundVolume(), c.stored);
        manager_.SetMusicVolume(c.given);
        EXPECT_EQ(manager_.GetMusicVolume(), c.stored);
        manager_.SetVoiceVolume(c.given);
        EXPECT_EQ(manager_.GetVoiceVolume(), c.stored);
    }
}

TEST_F(AudioManagerTest, FadeOutFallsLinearlyToSilenceInOneSecond)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", false);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);

    manager_.StopMusic("theme", true);
    // A fading track still counts as playing until its fade has run out.
    EXPECT_TRUE(manager_.IsMusicPlaying("theme")); // audible while it fades
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // After k updates of 0.1 s the level is 1 − 0.1k, so the fade is linear and lasts one
        // second.
        EXPECT_NEAR(Level(Frame(0.1f)), 1.0 - 0.1 * k, 0.02);
        EXPECT_TRUE(theme->IsPlaying());
    }
    // The tenth step ends the fade (or leaves a last inaudible one).
    EXPECT_LT(Level(Frame(0.1f)), 0.01);
    // One more frame lets the finished fade stop the track, rewind it and reset the fade
    // remainder.
    Frame(0.1f);
    EXPECT_FALSE(theme->IsPlaying());
    EXPECT_EQ(theme->GetPosition(), 0.0f);
    EXPECT_EQ(Impl(theme)->GetFadeOutRemaining(), wf::AudioTrackImpl::kNoFade);
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);

    // Stopping what does not play does nothing.
    theme->Stop();
    EXPECT_EQ(Impl(theme)->GetFadeOutRemaining(), wf::AudioTrackImpl::kNoFade);
}

TEST_F(AudioManagerTest, FadeInRisesFromSilenceAndThenReadsAsNone)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", true);
    // A fading PlayMusic drops the applied volume to zero at once, before any update.
    EXPECT_EQ(Impl(theme)->GetAppliedVolume(), 0.0f);
    // Rendering without Update shows there is silence before the fade has taken its first step.
    EXPECT_EQ(Level(Render(device_.Get(), 0.1)), 0.0);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // Each 0.25 s update adds a quarter of full volume, reaching 1 after four steps, the same
        // one second as the fade-out.
        EXPECT_NEAR(Level(Frame(0.25f)), 0.25 * k, 0.02);
    }
    EXPECT_EQ(Impl(theme)->GetFadeInRemaining(), wf::AudioTrackImpl::kNoFade);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(AudioManagerTest, PlayMusicOnTheCurrentTrack)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", false);
    Frame(0.5f);

    // With fade: from silence again, without starting over.
    manager_.PlayMusic("theme", true);
    // Fading in the current track drops it to silence and does not run a fade-out on it.
    EXPECT_EQ(Impl(theme)->GetAppliedVolume(), 0.0f);
    EXPECT_EQ(Impl(theme)->GetFadeOutRemaining(), wf::AudioTrackImpl::kNoFade);
    // The position is kept at 0.5 rather than going back to the start.
    EXPECT_NEAR(theme->GetPosition(), 0.5f, 1e-3);
    // The 0.5 s frame spans a rising gain, so its average is near half, and the tolerance is wide.
    EXPECT_NEAR(Level(Frame(0.5f)), 0.5, 0.15); // rising through the half second
    EXPECT_TRUE(theme->IsPlaying());

    // Without fade: from the beginning at full volume.
    manager_.PlayMusic("theme", false);
    // Without fade, PlayMusic on the current track restarts it from zero at full volume.
    EXPECT_EQ(theme->GetPosition(), 0.0f);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(AudioManagerTest, PlayMusicHandsOverFromTheCurrentTrack)
{
    WriteSound("other.wav", 2.0, kAmplitude);
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    wf::AudioTrack* other = manager_.addMusic("other", "other.wav");
    ASSERT_TRUE(theme && other);
    // Music loops by default.
    EXPECT_TRUE(theme->IsLooping());

    manager_.PlayMusic("theme", false);
    Frame(0.3f);
    manager_.PlayMusic("other", false);
    EXPECT_EQ(manager_.GetCurrentMusic(), other);
    // Without fade, the handover stops and rewinds the old track at once.
    EXPECT_FALSE(theme->IsPlaying());
    EXPECT_EQ(theme->GetPosition(), 0.0f);
    EXPECT_TRUE(other->IsPlaying());

    // With fade the old one fades out while the new one fades in.
    manager_.PlayMusic("theme", true);
    Frame(0.5f);
    EXPECT_TRUE(other->IsPlaying());
    // Halfway through the one-second crossfade, the outgoing track has fallen to 0.5 and the
    // incoming one has risen to 0.5.
    EXPECT_NEAR(Impl(other)->GetAppliedVolume(), 0.5f, 1e-4);
    EXPECT_NEAR(Impl(theme)->GetAppliedVolume(), 0.5f, 1e-4);
    Frame(0.5f);
    // The extra 0.1 s after the full second lets the old track's ended fade-out stop it.
    Frame(0.1f);
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_TRUE(theme->IsPlaying());
    EXPECT_FLOAT_EQ(Impl(theme)->GetAppliedVolume(), 1.0f);
}

TEST_F(AudioManagerTest, MusicLoops)
{
    WriteSound("short.wav", 0.5, kAmplitude);
    wf::AudioTrack* music = manager_.addMusic("short", "short.wav");
    ASSERT_NE(music, nullptr);
    manager_.PlayMusic("short", false);
    for (int i = 0; i < 6; ++i)
        Frame(0.2f);
    EXPECT_TRUE(music->IsPlaying());
    // Six frames of 0.2 s are 1.2 s; through a 0.5 s loop that leaves 1.2 − 2 × 0.5 = 0.2.
    EXPECT_NEAR(music->GetPosition(), 0.2f, 1e-3);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(AudioManagerTest, PauseAndResumeContinueWhereTheMusicWas)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", false);
    Frame(0.4f);
    manager_.pauseMusic("theme");
    EXPECT_FALSE(manager_.IsMusicPlaying("theme"));
    EXPECT_TRUE(Impl(theme)->IsPaused());
    // While paused the track renders nothing, and its position does not move.
    EXPECT_EQ(Level(Frame(0.3f)), 0.0);

    manager_.resumeMusic("theme");
    EXPECT_TRUE(manager_.IsMusicPlaying("theme"));
    EXPECT_FALSE(Impl(theme)->IsPaused());
    EXPECT_NEAR(theme->GetPosition(), 0.4f, 1e-4);
    std::vector<float> out = Frame(0.1f);
    Tone tone;
    // 0.4 s at 44100 Hz is sample 17640. The left channel, at even indices, must continue the tone
    // exactly from there, with no restart or gap.
    const int64_t at = static_cast<int64_t>(0.4 * kRate);
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR(out[2 * i], ToneSample(tone, at + i), 1e-3);
}

TEST_F(AudioManagerTest, StopOnAPausedTrackRewinds)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", false);
    Frame(0.4f);
    manager_.pauseMusic("theme");
    manager_.StopMusic("theme", false);
    // Stop on a paused track clears the pause and rewinds, so a later resume plays from zero.
    EXPECT_FALSE(Impl(theme)->IsPaused());
    EXPECT_EQ(theme->GetPosition(), 0.0f);
    manager_.resumeMusic("theme");
    EXPECT_NEAR(theme->GetPosition(), 0.0f, 1e-4);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(AudioManagerTest, PlayCancelsARunningFadeOut)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", false);
    Frame(0.1f);
    manager_.StopMusic("theme", true);
    Frame(0.3f);
    theme->SetFade(false);
    // Play cancels the fade-out that is halfway done, with SetFade(false) so it does not fade in
    // either.
    theme->Play();
    EXPECT_EQ(Impl(theme)->GetFadeOutRemaining(), wf::AudioTrackImpl::kNoFade);
    // 1.5 s is well past when the cancelled fade would have stopped the track.
    for (int i = 0; i < 15; ++i)
        Frame(0.1f);
    EXPECT_TRUE(theme->IsPlaying());
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(AudioManagerTest, StopWithoutFadeClearsARunningFadeIn)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", true);
    Frame(0.3f);
    manager_.StopMusic("theme", false);
    EXPECT_FALSE(theme->IsPlaying());
    // A stop without fade also drops a fade-in that was still running.
    EXPECT_EQ(Impl(theme)->GetFadeInRemaining(), wf::AudioTrackImpl::kNoFade);
    theme->Play(); // fade flag now off: full volume, and it stays there
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(AudioManagerTest, SuspendAndResumeAll)
{
    wf::AudioTrack* beep = manager_.addSound("beep", "beep.wav");
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    wf::AudioTrack* voice = manager_.addVoice("line", "voice.flac");
    ASSERT_TRUE(beep && theme && voice);
    manager_.SetSoundVolume(0.5f);
    manager_.SetMusicVolume(0.5f);
    manager_.PlaySound("beep", false);
    manager_.PlayMusic("theme", false);
    EXPECT_NEAR(Level(Frame(0.3f)), 1.0, 0.01); // two tones in phase, half each

    manager_.SuspendAll();
    // SuspendAll stops each playing track and marks it as suspended. The voice was not playing, so
    // it is not marked.
    EXPECT_FALSE(beep->IsPlaying());
    EXPECT_FALSE(theme->IsPlaying());
    EXPECT_TRUE(Impl(beep)->IsSuspended());
    EXPECT_FALSE(Impl(voice)->IsSuspended());
    // Rendering without an update shows that suspended tracks produce nothing, while their
    // positions are held.
    EXPECT_EQ(Level(Render(device_.Get(), 0.5)), 0.0);
    EXPECT_NEAR(beep->GetPosition(), 0.3f, 1e-4);

    manager_.ResumeAll();
    // ResumeAll restarts only the suspended tracks, each from the position where it was suspended.
    EXPECT_TRUE(beep->IsPlaying());
    EXPECT_TRUE(theme->IsPlaying());
    EXPECT_FALSE(voice->IsPlaying()); // it was not playing, it stays stopped
    EXPECT_FALSE(Impl(beep)->IsSuspended());
    EXPECT_NEAR(beep->GetPosition(), 0.3f, 1e-4);
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

TEST_F(AudioManagerTest, FocusLostDuringAFadeOutEndsTheTrack)
{
    wf::AudioTrack* theme = manager_.addMusic("theme", "theme.wav");
    ASSERT_NE(theme, nullptr);
    manager_.PlayMusic("theme", false);
    Frame(0.2f);
    manager_.StopMusic("theme", true);
    Frame(0.3f);
    manager_.SuspendAll();
    // A track caught halfway through a fade-out is stopped and rewound instead of suspended, so
    // ResumeAll has nothing to bring back.
    EXPECT_FALSE(theme->IsPlaying());
    EXPECT_FALSE(Impl(theme)->IsSuspended());
    EXPECT_EQ(theme->GetPosition(), 0.0f);
    manager_.ResumeAll();
    EXPECT_FALSE(theme->IsPlaying());
    EXPECT_EQ(Level(Frame(0.1f)), 0.0);
}

TEST_F(AudioManagerTest, TracksOutliveRemovalAndClose)
{
    // The ph::Pointer holds its own reference, so the track lives on after RemoveSound and Close
    // drop the manager's.
    ph::Pointer<wf::AudioTrack> beep = manager_.addSound("beep", "beep.wav");
    ASSERT_TRUE(beep);
    manager_.RemoveSound("beep");
    EXPECT_EQ(manager_.FindSound("beep"), nullptr);
    manager_.Close();
    EXPECT_FALSE(manager_.IsOpen());
    EXPECT_EQ(manager_.addSound("other", "beep.wav"), nullptr);

    beep->Play();
    // With the manager closed, the track is updated by hand before rendering. It still plays at
    // full level into the device it was loaded on.
    beep->Update(0.0f, 1.0f);
    EXPECT_NEAR(Level(Render(device_.Get(), 0.1)), 1.0, 0.01);
    beep->Stop();

    manager_.addMusic("gone", "theme.wav"); // closed: nothing
    // Reopening the device makes loads work again, and RemoveAll empties the groups.
    ASSERT_TRUE(manager_.OpenDevice(device_.Get()));
    ASSERT_NE(manager_.addMusic("theme", "theme.wav"), nullptr);
    manager_.RemoveAll();
    EXPECT_EQ(manager_.FindMusic("theme"), nullptr);
}

} // namespace

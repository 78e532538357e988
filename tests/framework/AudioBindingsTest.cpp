/*
 * Drives the Lua bindings of the audio manager, sound elements and voice elements from script
 * text. It checks their effect through the fixture's manager, its tracks and the mixed level of
 * simulated frames. RegisterOnce registers the bindings and two helper functions on the first
 * SetUp, behind a static flag, so later tests reuse them. Eval assigns an expression to the global
 * result and reads it back as text, so answers compare as strings like "true" or "0.5"; Run
 * expects the script to succeed and adds the first logged line to the failure when it does not.
 * TearDown clears the globals the tests use and forces a collection before dropping keptObject, so
 * no element lives on into the next test.
 */
#include "foundation/ScriptBinding.h"
#include "framework/media/SoundElement.h"
#include "framework/media/VoiceElement.h"
#include "framework/script/AudioManagerBindings.h"
#include "framework/script/SoundElementBindings.h"
#include "framework/script/VoiceElementBindings.h"
#include "tests/foundation/ScriptTestUtil.h"
#include "tests/framework/AudioFixture.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/function.hpp>

#include <string>
#include <typeinfo>

using namespace audiotest;
using test::GlobalText;
using test::RunLua;
using test::State;

namespace {

// A C++-side reference that lets a test give an element a second owner besides the script.
ph::Pointer<wf::Object> keptObject;

void KeepObject(wf::Object* object)
{
    // Assigning into the smart pointer adds a reference, which the ownership test sees as a count
    // of 2.
    keptObject = object;
}

int ReferencesOf(wf::Object* object)
{
    return object->GetRefCount();
}

void RegisterOnce()
{
    // The lambda runs once and its result is cached, so a failed registration fails the assertion
    // in every later SetUp too.
    static const bool registered = [] {
        using namespace luabind;
        lua_State* state = State();
        // The element classes derive from "Object" in Lua. Until the scene
        // tree's own bindings exist in this test program, a bare "Object"
        // stands in for them.
        if (!detail::class_registry::get_registry(state)->find_class(typeid(wf::Object)))
            module(state)[class_<wf::Object, ph::Pointer<wf::Object>>("Object")];
        // && stops at the first failure, leaving later binding sets unregistered.
        bool ok = RegisterAudioManagerBindings(state) && RegisterSoundElementBindings(state) &&
                  RegisterVoiceElementBindings(state);
        module(state)[
            def("KeepObject", &KeepObject),
            def("ReferencesOf", &ReferencesOf)
        ];
        return ok;
    }();
    ASSERT_TRUE(registered);
}

class AudioBindingsTest : public ProcessManagerTest {
protected:
    void SetUp() override
    {
        ProcessManagerTest::SetUp();
        RegisterOnce();
    }

    void TearDown() override
    {
        // Dropping the script's references first lets the collection below free their elements
        // before the C++ reference goes.
        RunLua("manager, sound, voice, kept = nil, nil, nil, nil");
        Collect();
        keptObject.Reset();
        ProcessManagerTest::TearDown();
    }

    // A full collection frees unreferenced userdata now, so an element the script let go of is
    // destroyed at a known point.
    static void Collect() { lua_gc(State(), LUA_GCCOLLECT, 0); }

    // Runs Lua that must succeed, and tells what failed when it does not.
    static void Run(const std::string& text)
    {
        LogCapture log;
        // The first captured log line is added to the failure message.
        EXPECT_TRUE(RunLua(text)) << text << "\n" << (log.Lines().empty() ? "" : log.Lines()[0]);
    }

    static std::string Eval(const std::string& expression)
    {
        RunLua("result = " + expression);
        return GlobalText("result");
    }
};

TEST_F(AudioBindingsTest, EveryNameIsRegistered)
{
    for (const char* global :
         {"GetAudioManager", "PlaySound", "LoadSound", "LoadMusic", "LoadVoice", "GetSoundVolume",
          "SetSoundVolume", "GetMusicVolume", "SetMusicVolume", "GetVoiceVolume", "SetVoiceVolume",
          "CreateSound", "CreateVoice", "AudioManager", "SoundElement", "VoiceElement"}) {
        SCOPED_TRACE(global);
        EXPECT_NE(Eval(std::string("type(") + global + ")"), "nil");
    }
    Run("manager = GetAudioManager()");
    for (const char* method :
         {"addSound", "addMusic", "addVoice", "PlaySound", "playSound", "StopSound", "stopSound",
          "PlayMusic", "playMusic", "StopMusic", "stopMusic", "pauseMusic", "resumeMusic",
          "IsMusicPlaying", "isMusicPlaying"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(Eval(std::string("type(manager.") + method + ")"), "function");
    }
    Run("sound = CreateSound('beep') voice = CreateVoice('line')");
    for (const char* method : {"Play", "Pause", "StopSound", "IsPlaying", "GetVolume", "SetVolume"}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(Eval(std::string("type(sound.") + method + ")"), "function");
        // Voices have every method of sounds except Pause.
        const bool voiceHasIt = std::string(method) != "Pause";
        EXPECT_EQ(Eval(std::string("type(voice.") + method + ")"), voiceHasIt ? "function" : "nil");
    }
}

TEST_F(AudioBindingsTest, LoadingAnswersWhetherTheTrackIsThere)
{
    struct Case {
        const char* call;
        const char* expected;
    } cases[] = {
        {"LoadSound('beep', 'beep.wav')", "true"},
        {"LoadMusic('theme', 'theme.wav')", "true"},
        {"LoadVoice('line', 'line.wav')", "true"},
        {"LoadSound('gone', 'missing.wav')", "false"},
        {"LoadMusic('gone', 'missing.wav')", "false"},
        {"LoadVoice('gone', 'missing.wav')", "false"},
        {"GetAudioManager():addSound('beep2', 'BEEP.WAV')", "true"},
        {"GetAudioManager():addMusic('theme2', 'theme.wav')", "true"},
        {"GetAudioManager():addVoice('line2', 'line.wav')", "true"},
        {"GetAudioManager():addSound('gone', 'missing.wav')", "false"},
        // Loaded before: the file is not looked at.
        {"LoadSound('beep', 'missing.wav')", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(Eval(c.call), c.expected);
    }
    // beep2 was added from 'BEEP.WAV' and is found, so that spelling of the file was accepted.
    EXPECT_NE(Manager()->FindSound("beep2"), nullptr);
    EXPECT_NE(Manager()->FindMusic("theme2"), nullptr);
    // Music added through addMusic is set to loop.
    EXPECT_TRUE(Manager()->FindMusic("theme2")->IsLooping());
    EXPECT_NE(Manager()->FindVoice("line2"), nullptr);
    // Failed loads register nothing under the name.
    EXPECT_EQ(Manager()->FindSound("gone"), nullptr);
}

// Each helper under both of its spellings, and the global PlaySound.
TEST_F(AudioBindingsTest, SoundsPlayAndStopUnderEitherSpelling)
{
    ASSERT_EQ(Eval("LoadSound('beep', 'beep.wav')"), "true");
    struct Case {
        const char* play;
        const char* stop;
    } cases[] = {
        {"GetAudioManager():PlaySound('beep', false)", "GetAudioManager():StopSound('beep')"},
        {"GetAudioManager():playSound('beep', false)", "GetAudioManager():stopSound('beep')"},
        {"PlaySound(GetAudioManager(), 'beep', false)", "GetAudioManager():StopSound('beep')"},
        {"PlaySound(nil, 'beep', false)", "GetAudioManager():stopSound('beep')"},
    };
    wf::AudioTrack* beep = Manager()->FindSound("beep");
    // PlaySound takes the manager or nil as its first argument, and both reach the same manager.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        Run(c.play);
        EXPECT_TRUE(beep->IsPlaying());
        // A 0.1 s frame of a playing track mixes at about full level; after a stop the track is
        // rewound and the frame is silent.
        EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
        Run(c.stop);
        EXPECT_FALSE(beep->IsPlaying());
        EXPECT_EQ(beep->GetPosition(), 0.0f);
        EXPECT_EQ(Level(Frame(0.1f)), 0.0);
    }
    // A true loop flag leaves the track looping.
    Run("PlaySound(GetAudioManager(), 'beep', true)");
    EXPECT_TRUE(beep->IsLooping());
}

TEST_F(AudioBindingsTest, MusicUnderEitherSpelling)
{
    ASSERT_EQ(Eval("LoadMusic('theme', 'theme.wav')"), "true");
    wf::AudioTrack* theme = Manager()->FindMusic("theme");
    for (bool lowerCase : {false, true}) {
        SCOPED_TRACE(lowerCase);
        const std::string play = lowerCase ? "playMusic" : "PlayMusic";
        const std::string stop = lowerCase ? "stopMusic" : "StopMusic";
        const std::string isPlaying = lowerCase ? "isMusicPlaying" : "IsMusicPlaying";
        Run("manager = GetAudioManager() manager:" + play + "('theme', false)");
        EXPECT_EQ(Manager()->GetCurrentMusic(), theme);
        EXPECT_EQ(Eval("manager:" + isPlaying + "('theme')"), "true");
        EXPECT_NEAR(Level(Frame(0.3f)), 1.0, 0.01);

        Run("manager:pauseMusic('theme')");
        EXPECT_EQ(Eval("manager:" + isPlaying + "('theme')"), "false");
        // A paused frame of 0.2 s is silent and does not move the position, so resuming continues
        // at the 0.3 s already played.
        EXPECT_EQ(Level(Frame(0.2f)), 0.0);
        Run("manager:resumeMusic('theme')");
        EXPECT_NEAR(theme->GetPosition(), 0.3f, 1e-4);
        EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);

        // With fade it stays audible, falling, for a second.
        Run("manager:" + stop + "('theme', true)");
        // Halfway through the one-second fade, 0.5 s in, the level is near half and the music
        // still counts as playing.
        EXPECT_NEAR(Level(Frame(0.5f)), 0.5, 0.15);
        EXPECT_EQ(Eval("manager:" + isPlaying + "('theme')"), "true");
        // 0.5 + 0.6 = 1.1 s is past the fade, after which the music no longer plays.
        Frame(0.6f);
        EXPECT_EQ(Eval("manager:" + isPlaying + "('theme')"), "false");
        // A name that was never loaded answers false rather than failing.
        EXPECT_EQ(Eval("manager:" + isPlaying + "('never loaded')"), "false");
    }
}

TEST_F(AudioBindingsTest, GroupVolumesThroughPropertiesAndFunctions)
{
    ASSERT_EQ(Eval("LoadSound('beep', 'beep.wav')"), "true");
    Run("manager = GetAudioManager() manager.soundVolume = 0.5 manager:PlaySound('beep', false)");
    // The property and the functions read and write the same group volume, which scales the
    // sound's level.
    EXPECT_EQ(Manager()->GetSoundVolume(), 0.5f);
    EXPECT_EQ(Eval("GetSoundVolume()"), "0.5");
    EXPECT_NEAR(Level(Frame(0.1f)), 0.5, 0.01);
    Run("SetSoundVolume(0.25)");
    EXPECT_EQ(Eval("manager.soundVolume"), "0.25");
    EXPECT_NEAR(Level(Frame(0.1f)), 0.25, 0.01);

    struct Case {
        const char* set;
        const char* get;
        const char* expected;
    } cases[] = {
        {"manager.soundVolume = 1.7", "GetSoundVolume()", "1"},
        {"manager.musicVolume = -2", "GetMusicVolume()", "0"},
        {"manager.voiceVolume = 0.75", "GetVoiceVolume()", "0.75"},
        {"SetSoundVolume(-1)", "manager.soundVolume", "0"},
        {"SetMusicVolume(0.5)", "manager.musicVolume", "0.5"},
        {"SetVoiceVolume(9)", "manager.voiceVolume", "1"},
        {"SetVoiceVolume(0/0)", "manager.voiceVolume", "0"},
    };
    // Volumes are clamped to 0..1: 1.7 and 9 read back as 1, -2 and -1 as 0, and 0/0, a NaN in
    // Lua, as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Run(c.set);
        EXPECT_EQ(Eval(c.get), c.expected);
    }
}

TEST_F(AudioBindingsTest, ElementsFromScripts)
{
    ASSERT_EQ(Eval("LoadSound('beep', 'beep.wav')"), "true");
    ASSERT_EQ(Eval("LoadVoice('line', 'line.wav')"), "true");
    wf::AudioTrack* beep = Manager()->FindSound("beep");
    wf::AudioTrack* line = Manager()->FindVoice("line");
    for (const char* make : {"CreateSound('beep')", "SoundElement('beep')"}) {
        SCOPED_TRACE(make);
        // The track's own volume is set low first, to show that creating an element resets it to
        // 1.
        beep->SetVolume(0.2f);
        Run(std::string("sound = ") + make);
        EXPECT_EQ(beep->GetVolume(), 1.0f);
        Run("sound:Play(false)");
        EXPECT_EQ(Eval("sound:IsPlaying()"), "true");
        EXPECT_NEAR(Level(Frame(0.3f)), 1.0, 0.01);
        Run("sound:Pause()");
        EXPECT_EQ(Eval("sound:IsPlaying()"), "false");
        Run("sound:Play(false)");
        // Pause keeps the position, so playing again continues from the 0.3 s already played.
        EXPECT_NEAR(beep->GetPosition(), 0.3f, 1e-4);
        Run("sound.volume = 0.5");
        EXPECT_EQ(Eval("sound:GetVolume()"), "0.5");
        EXPECT_NEAR(Level(Frame(0.1f)), 0.5, 0.01);
        Run("sound:SetVolume(3)");
        // SetVolume clamps like the group volumes: 3 reads back as 1.
        EXPECT_EQ(Eval("sound.volume"), "1");
        Run("sound:StopSound()");
        EXPECT_FALSE(beep->IsPlaying());
        EXPECT_EQ(beep->GetPosition(), 0.0f);
        Run("sound = nil");
        // Collected before the next pass, so this pass's element is gone before the other
        // constructor makes a new one.
        Collect();
    }
    for (const char* make : {"CreateVoice('line')", "VoiceElement('line')"}) {
        SCOPED_TRACE(make);
        Run(std::string("voice = ") + make);
        Run("voice:Play(false) voice.volume = 0.5");
        EXPECT_EQ(Eval("voice:IsPlaying()"), "true");
        EXPECT_EQ(Eval("voice:GetVolume()"), "0.5");
        EXPECT_NEAR(Level(Frame(0.1f)), 0.5, 0.01);
        Run("voice:SetVolume(1) voice:StopSound()");
        EXPECT_FALSE(line->IsPlaying());
        Run("voice = nil");
        Collect();
    }
    // Elements of names that are not loaded answer and do nothing.
    Run("sound = CreateSound('nothing') sound:Play(true) sound:Pause() sound:StopSound()"
        " sound.volume = 1 voice = VoiceElement('') voice:Play(true)");
    EXPECT_EQ(Eval("sound:IsPlaying()"), "false");
    // An element of an unloaded name ignores the volume set on it and reads 0.
    EXPECT_EQ(Eval("sound.volume"), "0");
    EXPECT_EQ(Eval("voice:GetVolume()"), "0");
}

// The script holds the one reference of an element it creates: dropping the
// value frees the element (which stops its sound); while anything holds it, it
// lives.
TEST_F(AudioBindingsTest, ScriptsOwnTheElementsTheyCreate)
{
    ASSERT_EQ(Eval("LoadSound('beep', 'beep.wav')"), "true");
    ASSERT_EQ(Eval("LoadVoice('line', 'line.wav')"), "true");
    struct Case {
        const char* make;
        wf::AudioTrack* track;
    } cases[] = {
        {"CreateSound('beep')", Manager()->FindSound("beep")},
        {"SoundElement('beep')", Manager()->FindSound("beep")},
        {"CreateVoice('line')", Manager()->FindVoice("line")},
        {"VoiceElement('line')", Manager()->FindVoice("line")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make);
        Run(std::string("kept = ") + c.make + " kept:Play(true)");
        // A count of 1 means the script's value holds the only reference; collecting while it is
        // still assigned must not free it.
        EXPECT_EQ(Eval("ReferencesOf(kept)"), "1");
        Collect();
        EXPECT_TRUE(c.track->IsPlaying()) << "freed while the script holds it";
        EXPECT_EQ(Eval("kept:IsPlaying()"), "true");

        // KeepObject adds the C++ reference, so dropping the script's value afterwards leaves the
        // element alive.
        Run("KeepObject(kept)");
        EXPECT_EQ(keptObject->GetRefCount(), 2);
        Run("kept = nil");
        Collect();
        EXPECT_EQ(keptObject->GetRefCount(), 1) << "the script's reference was given back";
        EXPECT_TRUE(c.track->IsPlaying());

        keptObject.Reset();
        EXPECT_FALSE(c.track->IsPlaying()) << "the element went with its last reference";

        // A value the script does not keep goes at the next collection.
        Run(std::string(c.make) + ":Play(true)");
        EXPECT_TRUE(c.track->IsPlaying());
        Collect();
        // The collection frees the element, and freeing it stops its track.
        EXPECT_FALSE(c.track->IsPlaying());
    }
}

TEST_F(AudioBindingsTest, BadCallsGiveAScriptErrorAndChangeNothing)
{
    ASSERT_EQ(Eval("LoadSound('beep', 'beep.wav')"), "true");
    Run("manager = GetAudioManager() sound = CreateSound('beep')");
    // Wrong argument counts or types, dot calls missing the manager or element, a string where the
    // manager or nil belongs, Pause on a voice, and constructing AudioManager from the script each
    // raise a script error.
    const char* bad[] = {
        "LoadSound('beep')",
        "LoadSound()",
        "LoadMusic(nil, 'theme.wav')",
        "LoadVoice('line', 42)",
        "LoadSound({}, 'beep.wav')",
        "manager:addSound('other')",
        "manager.addMusic('theme', 'theme.wav')",
        "manager.addSound(nil, 'other', 'beep.wav')",
        "manager:PlaySound('beep')",
        "manager:playSound('beep', 1)",
        "manager:PlayMusic()",
        "manager:StopMusic('theme', 'yes')",
        "manager:IsMusicPlaying(7)",
        "PlaySound('beep', false)",
        "SetSoundVolume('loud')",
        "SetMusicVolume()",
        "manager.voiceVolume = 'half'",
        "CreateSound()",
        "CreateVoice(nil)",
        "SoundElement(3)",
        "sound:Play()",
        "sound:Play('loop')",
        "sound:SetVolume(nil)",
        "sound.volume = {}",
        "sound.StopSound()",
        "CreateVoice('line'):Pause()",
        "AudioManager()",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        LogCapture log;
        // Each must make RunLua fail and write at least one log line.
        EXPECT_FALSE(RunLua(text));
        EXPECT_FALSE(log.Lines().empty());
    }
    // None of the failed calls left a trace: no new sound, both group volumes still 1, and the
    // beep not playing though PlaySound was tried.
    EXPECT_EQ(Manager()->FindSound("other"), nullptr);
    EXPECT_EQ(Manager()->GetSoundVolume(), 1.0f);
    EXPECT_EQ(Manager()->GetVoiceVolume(), 1.0f);
    EXPECT_FALSE(Manager()->FindSound("beep")->IsPlaying());
    // The bindings work on as before.
    Run("sound:Play(false)");
    EXPECT_NEAR(Level(Frame(0.1f)), 1.0, 0.01);
}

} // namespace

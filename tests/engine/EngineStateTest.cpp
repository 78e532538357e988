/*
 * Checks the engine's state table through its public setters and getters: the default of every
 * state, states that are write-only, read-only or ignored, how the title is cut, copying of the
 * icon name, file paths made absolute against the program folder, the log file, the frame-rate
 * state, reference counting and fullscreen toggling. Each test works on the engine pointer that
 * EngineFixture provides and that its TearDown releases; a test calls StartWindow only when it
 * needs the window to exist. Yes, No and CountToggle serve as callbacks whose addresses can be
 * compared or whose calls can be counted.
 */
#include "EngineFixture.h"

#include "platform/SystemServices.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Creates a new, uniquely named folder under /tmp and returns its path with a trailing slash, so
// file names can be appended directly; returns an empty string if mkdtemp fails. The pattern has
// to be a writable array because mkdtemp replaces the six X characters in place.
std::string MakeTempFolder()
{
    char pattern[] = "/tmp/engine-state-XXXXXX";
    const char* folder = mkdtemp(pattern);
    return folder ? std::string(folder) + "/" : std::string();
}

// Reads the whole file through its stream buffer, so log contents can be compared exactly, line
// breaks included.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Callbacks with fixed answers; the function-state tests compare the stored pointers against their
// addresses.
bool Yes() { return true; }
bool No() { return false; }
// Lives for the whole test program, so every test that counts toggles sets it back to zero first.
int g_toggles = 0;
// The comma operator increments the counter first and then returns true, which allows the toggle
// to go ahead.
bool CountToggle() { return ++g_toggles, true; }

using EngineStateTest = EngineFixture;

// Nothing is set beforehand, so each value read here is the default on a freshly created engine.
TEST_F(EngineStateTest, DefaultsOfEveryState)
{
    struct BoolCase {
        Engine_BoolState state;
        bool value;
    };
    // Streaming the state into each expectation prints its enum number when it fails, which shows
    // which state was wrong.
    for (BoolCase c : {BoolCase{ENGINE_WINDOWED, false}, {ENGINE_ZBUFFER, false},
                       {ENGINE_TEXTUREFILTER, true}, {ENGINE_USESOUND, true},
                       {ENGINE_DONTSUSPEND, false}, {ENGINE_HIDEMOUSE, true},
                       {ENGINE_TEXTURECLAMP, false}, {ENGINE_ADAPTIVEDELAY, false}})
        EXPECT_EQ(engine->System_GetStateBool(c.state), c.value) << c.state;

    struct IntCase {
        Engine_IntState state;
        int value;
    };
    for (IntCase c : {IntCase{ENGINE_SCREENWIDTH, 800}, {ENGINE_SCREENHEIGHT, 600},
                      {ENGINE_SCREENBPP, 32}, {ENGINE_SAMPLERATE, 44100},
                      {ENGINE_FXVOLUME, 100}, {ENGINE_MUSVOLUME, 100},
                      {ENGINE_STREAMVOLUME, 100}, {ENGINE_FPS, 0}, {ENGINE_POWERSTATUS, -2}})
        EXPECT_EQ(engine->System_GetStateInt(c.state), c.value) << c.state;

    EXPECT_EQ(engine->System_GetStateString(ENGINE_ICON), nullptr);
    EXPECT_STREQ(engine->System_GetStateString(ENGINE_TITLE), "Engine");
    EXPECT_EQ(engine->System_GetStateString(ENGINE_INIFILE), nullptr);
    EXPECT_EQ(engine->System_GetStateString(ENGINE_LOGFILE), nullptr);
    EXPECT_EQ(engine->System_GetStateString(ENGINE_APPPATH), platform::ProgramFolder());

    EXPECT_EQ(engine->System_GetStateHwnd(ENGINE_HWND), nullptr);
    EXPECT_EQ(engine->System_GetStateHwnd(ENGINE_HWNDPARENT), nullptr);
    EXPECT_EQ(engine->System_GetStateFunc(ENGINE_FRAMEFUNC), nullptr);
    // Before any frame loop has run, the time, the delta and the frame count all read zero.
    EXPECT_EQ(engine->Timer_GetTime(), 0.0f);
    EXPECT_EQ(engine->Timer_GetDelta(), 0.0f);
    EXPECT_EQ(engine->Timer_GetFPS(), 0);
}

TEST_F(EngineStateTest, SomeStatesAreWriteOnlyAndUnknownNumbersAreIgnored)
{
    // Adaptive delay accepts the write but still reads back false, which is what makes it
    // write-only.
    engine->System_SetStateBool(ENGINE_ADAPTIVEDELAY, true);
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_ADAPTIVEDELAY));

    // All eight callback states get the same function; they are then split by whether the stored
    // pointer can be read back.
    for (Engine_FuncState state : {ENGINE_FRAMEFUNC, ENGINE_RENDERFUNC, ENGINE_FOCUSLOSTFUNC,
                                   ENGINE_FOCUSGAINFUNC, ENGINE_GFXRESTOREFUNC, ENGINE_EXITFUNC,
                                   ENGINE_AFTERTOGGLEFUNC, ENGINE_BEFORETOGGLEFUNC})
        engine->System_SetStateFunc(state, Yes);
    for (Engine_FuncState state : {ENGINE_FRAMEFUNC, ENGINE_RENDERFUNC, ENGINE_FOCUSLOSTFUNC,
                                   ENGINE_FOCUSGAINFUNC, ENGINE_EXITFUNC})
        EXPECT_EQ(engine->System_GetStateFunc(state), &Yes) << state;
    // These three are stored (the toggle test relies on the toggle callbacks firing), yet they
    // read back as null.
    for (Engine_FuncState state :
         {ENGINE_GFXRESTOREFUNC, ENGINE_AFTERTOGGLEFUNC, ENGINE_BEFORETOGGLEFUNC})
        EXPECT_EQ(engine->System_GetStateFunc(state), nullptr) << state;

    // A number of another kind, or none at all, is ignored and reads as nothing.
    engine->System_SetStateBool(static_cast<Engine_BoolState>(ENGINE_SCREENWIDTH), true);
    // Casting a number of one kind to another kind's enum checks that each setter acts only on
    // states of its own kind, so ENGINE_WINDOWED and ENGINE_SCREENWIDTH keep their defaults.
    engine->System_SetStateInt(static_cast<Engine_IntState>(ENGINE_WINDOWED), 1);
    engine->System_SetStateInt(static_cast<Engine_IntState>(99), 1);
    engine->System_SetStateBool(ENGINE_UNUSEDBOOL7, true);
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_EQ(engine->System_GetStateInt(ENGINE_SCREENWIDTH), 800);
    // A number that matches no int state reads as 0, and the earlier write to it left nothing
    // behind.
    EXPECT_EQ(engine->System_GetStateInt(static_cast<Engine_IntState>(99)), 0);
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_UNUSEDBOOL7));
    // Asking for a string with an int state's number gives null.
    EXPECT_EQ(engine->System_GetStateString(static_cast<Engine_StringState>(ENGINE_FPS)), nullptr);

    // Read-only states.
    engine->System_SetStateInt(ENGINE_POWERSTATUS, 50);
    // Power status keeps its default of -2 despite the write.
    EXPECT_EQ(engine->System_GetStateInt(ENGINE_POWERSTATUS), -2);
    // A real platform window is created only so that there is a valid pointer to offer; the engine
    // refuses it, and its own HWND stays null because this test made no engine window.
    auto window = platform::Window::Create(platform::WindowSettings());
    engine->System_SetStateHwnd(ENGINE_HWND, window.get());
    EXPECT_EQ(engine->System_GetStateHwnd(ENGINE_HWND), nullptr);
}

TEST_F(EngineStateTest, TitleIsCutAt255BytesOnACharacterBoundary)
{
    // 300 bytes of ASCII are cut to exactly 255 bytes.
    engine->System_SetStateString(ENGINE_TITLE, std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(engine->System_GetStateString(ENGINE_TITLE)).size(), 255u);
    // 254 ASCII bytes, then a two-byte character that would not fit whole.
    const std::string title = std::string(254, 'x') + "\xc3\xa9";
    // Keeping 255 bytes would split the last character, so the cut backs off to 254 bytes and
    // drops that character whole instead of leaving half of it.
    engine->System_SetStateString(ENGINE_TITLE, title.c_str());
    EXPECT_EQ(std::string(engine->System_GetStateString(ENGINE_TITLE)), std::string(254, 'x'));
    // A null title is ignored and the previous title stays.
    engine->System_SetStateString(ENGINE_TITLE, nullptr);
    EXPECT_EQ(std::string(engine->System_GetStateString(ENGINE_TITLE)), std::string(254, 'x'));
}

TEST_F(EngineStateTest, TheIconNameIsKeptAsACopy)
{
    // A writable array, so the caller's buffer can be changed after the call; the unchanged value
    // read back shows that the engine keeps its own copy.
    char name[] = "icon.png";
    engine->System_SetStateString(ENGINE_ICON, name);
    name[0] = 'X';
    EXPECT_STREQ(engine->System_GetStateString(ENGINE_ICON), "icon.png");
    // Unlike the title, a null icon name clears the stored value.
    engine->System_SetStateString(ENGINE_ICON, nullptr);
    EXPECT_EQ(engine->System_GetStateString(ENGINE_ICON), nullptr);
}

TEST_F(EngineStateTest, FilesAreMadeAbsoluteAgainstTheProgramFolder)
{
    // The folder path ends in '/', which the expectations below rely on when they append file
    // names to it.
    const std::string folder = MakeTempFolder();
    engine->System_SetStateString(ENGINE_APPPATH, folder.c_str());
    engine->System_SetStateString(ENGINE_APPPATH, nullptr); // leaves it as it is
    EXPECT_EQ(engine->System_GetStateString(ENGINE_APPPATH), folder);

    // A relative name has its backslashes turned into slashes and the application path put in
    // front: "settings\app.ini" becomes folder + "settings/app.ini".
    engine->System_SetStateString(ENGINE_INIFILE, "settings\\app.ini");
    EXPECT_EQ(engine->System_GetStateString(ENGINE_INIFILE), folder + "settings/app.ini");
    // An absolute path is stored unchanged.
    engine->System_SetStateString(ENGINE_INIFILE, "/etc/x.ini");
    EXPECT_STREQ(engine->System_GetStateString(ENGINE_INIFILE), "/etc/x.ini");
    engine->System_SetStateString(ENGINE_INIFILE, nullptr);
    EXPECT_EQ(engine->System_GetStateString(ENGINE_INIFILE), nullptr);

    // Resource_MakePath prefixes names the same way; given null, it returns the folder alone.
    EXPECT_EQ(engine->Resource_MakePath("data/x.png"), folder + "data/x.png");
    EXPECT_EQ(engine->Resource_MakePath(nullptr), folder);
}

TEST_F(EngineStateTest, TheEngineLogStartsEmptyAndTakesOneLinePerCall)
{
    const std::string folder = MakeTempFolder();
    const std::string log = folder + "engine.log";
    {
        // Writes earlier contents first, so the test can show that choosing the file as the log
        // empties it.
        std::ofstream old(log);
        old << "old contents\n";
    }
    engine->System_SetStateString(ENGINE_APPPATH, folder.c_str());
    // The relative log name resolves against the application path set just before, so these two
    // calls must come in this order.
    engine->System_SetStateString(ENGINE_LOGFILE, "engine.log");
    EXPECT_EQ(engine->System_GetStateString(ENGINE_LOGFILE), log);
    EXPECT_EQ(ReadFile(log), "");

    // System_Log formats its arguments printf-style and writes one line for each call.
    engine->System_Log("value %d", 42);
    // A posted error is text, not a format: '%' signs stay as they are.
    engine->System_PostError("Can't load resource: 100%s%n.png");
    EXPECT_EQ(ReadFile(log), "value 42\nCan't load resource: 100%s%n.png\n");
    EXPECT_STREQ(engine->System_GetErrorMessage(), "Can't load resource: 100%s%n.png");

    // A log that cannot be written is dropped, and logging goes nowhere.
    engine->System_SetStateString(ENGINE_LOGFILE, "missing/folder/engine.log");
    // A log file that cannot be opened clears the state to null instead of keeping the bad name.
    EXPECT_EQ(engine->System_GetStateString(ENGINE_LOGFILE), nullptr);
    engine->System_Log("lost");
    // The earlier log file receives no further line.
    EXPECT_EQ(ReadFile(log), "value 42\nCan't load resource: 100%s%n.png\n");
}

TEST_F(EngineStateTest, FrameRateStateSetsTheFixedFrameTime)
{
    // Negative, zero and large values are each stored and read back exactly as given.
    for (int value : {-1, 0, 1, 60, 1000, 2000, -7}) {
        engine->System_SetStateInt(ENGINE_FPS, value);
        EXPECT_EQ(engine->System_GetStateInt(ENGINE_FPS), value);
    }
}

TEST_F(EngineStateTest, ReleaseWithMoreThanOneReferenceKeepsTheInstance)
{
    // Engine_Create returns the instance the fixture already holds and adds a reference to it.
    Engine* second = Engine_Create();
    EXPECT_EQ(second, engine);
    engine->System_SetStateInt(ENGINE_SCREENWIDTH, 1024);
    // Dropping the extra reference leaves the instance alive with its state intact; only the
    // fixture's final release ends it.
    second->Release();
    ASSERT_EQ(Engine_Impl::Instance(), engine);
    EXPECT_EQ(engine->System_GetStateInt(ENGINE_SCREENWIDTH), 1024);
}

TEST_F(EngineStateTest, ToggleFullScreenAsksFirstAndReportsAfterwards)
{
    g_toggles = 0;
    engine->System_SetStateFunc(ENGINE_AFTERTOGGLEFUNC, CountToggle);
    // The before-toggle callback can refuse: returning false leaves the windowed state unchanged
    // and skips the after-toggle callback.
    engine->System_SetStateFunc(ENGINE_BEFORETOGGLEFUNC, No);
    EXPECT_FALSE(engine->System_ToggleFullscreen());
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_EQ(g_toggles, 0);

    engine->System_SetStateFunc(ENGINE_BEFORETOGGLEFUNC, Yes);
    // With permission, each toggle flips the windowed flag, starting from its default of false,
    // and calls the after-toggle callback once, giving two calls for two toggles.
    EXPECT_TRUE(engine->System_ToggleFullscreen());
    EXPECT_TRUE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_TRUE(engine->System_ToggleFullscreen());
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_EQ(g_toggles, 2);
}

TEST_F(EngineStateTest, TheWindowFollowsTitleAndIsDestroyedByTheLastRelease)
{
    StartWindow();
    // StartWindow makes the engine create its window, which the HWND state now exposes.
    platform::Window* window = engine->System_GetStateHwnd(ENGINE_HWND);
    ASSERT_NE(window, nullptr);
    // Window::Only returns the same window the engine reports.
    EXPECT_EQ(platform::Window::Only(), window);
    engine->System_SetStateString(ENGINE_TITLE, "Vellmoor");
    EXPECT_STREQ(engine->System_GetStateString(ENGINE_TITLE), "Vellmoor");
    // A parent window is taken only before the window exists.
    engine->System_SetStateHwnd(ENGINE_HWNDPARENT, window);
    EXPECT_EQ(engine->System_GetStateHwnd(ENGINE_HWNDPARENT), nullptr);
    // TearDown's release shuts down; no window may be left.
}

TEST_F(EngineStateTest, AQuadStartsClearAndMissingResourcesAndSoundAnswerNothing)
{
    // A default-constructed quad has null textures, a second-texture scale of 1 and zeroed vertex
    // fields.
    Engine_Quad quad;
    EXPECT_EQ(quad.tex, nullptr);
    EXPECT_EQ(quad.tex2, nullptr);
    EXPECT_FLOAT_EQ(quad.scale2x, 1.0f);
    EXPECT_FLOAT_EQ(quad.scale2y, 1.0f);
    EXPECT_FLOAT_EQ(quad.v[3].ty2, 0.0f);
    EXPECT_EQ(quad.v[2].col, 0u);
    // A missing resource returns null and posts an error that names the file; the sound calls
    // answer their empty values because no sound library is loaded.
    EXPECT_EQ(engine->Resource_Load("missing.bin", nullptr), nullptr);
    EXPECT_STREQ(engine->System_GetErrorMessage(), "Can't load resource: missing.bin");
    EXPECT_EQ(engine->Effect_Load("a.wav", 0), 0u);
    EXPECT_EQ(engine->Channel_GetLength(1), -1.0f);
    EXPECT_EQ(engine->Music_GetAmplification(1), -1);
}

} // namespace

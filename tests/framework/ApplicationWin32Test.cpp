// The application's window: creation and placement, the window procedure's
// keys, mouse, focus and closing, the title and the player's data folder.
#include "ApplicationTestSupport.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <SDL2/SDL.h>

namespace {

using platform::MessageType;

class ApplicationWin32Test : public ApplicationFixture {};

// With no frame, the expected position would be (1280-800)/2 = 240 and (720-600)/2 = 60. The
// border and caption are first added to the 800x600 client size to centre the whole frame, then
// the client corner is moved in by the left border and by the caption plus the top border.
TEST_F(ApplicationWin32Test, CreatesAWindowCentredWithItsFrameInWindowedMode)
{
    application->SetName("Vellmoor");
    application->SetVersion("1.0");
    Start(true);
    platform::Window* window = application->GetWindowHandle();
    // A live application leaves its procedure on the window; the last test checks that it is taken
    // away.
    EXPECT_EQ(window->GetProcedure() != nullptr, true);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(window->IsKeyboardGrabbed());
    EXPECT_STREQ(SDL_GetWindowTitle(window->GetSdlWindow()), "Vellmoor 1.0");

    const platform::WindowFrame frame = platform::GetWindowFrame();
    const platform::WindowRect placed = engine->System_GetWindowedRect();
    EXPECT_EQ(placed.width, 800);
    EXPECT_EQ(placed.height, 600);
    EXPECT_EQ(placed.x, (1280 - 800 - 2 * frame.borderWidth) / 2 + frame.borderWidth);
    EXPECT_EQ(placed.y, (720 - 600 - frame.captionHeight - 2 * frame.borderHeight) / 2 +
                            frame.captionHeight + frame.borderHeight);
    const platform::WindowRect area = window->GetClientArea();
    EXPECT_EQ(area.width, 800);
    EXPECT_EQ(area.height, 600);
}

// The client area is the fixture's virtual desktop size, 1280x720.
TEST_F(ApplicationWin32Test, CreatesADesktopSizedWindowHoldingTheKeyboardInFullScreen)
{
    Start(false);
    platform::Window* window = application->GetWindowHandle();
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(window->IsKeyboardGrabbed());
    const platform::WindowRect area = window->GetClientArea();
    EXPECT_EQ(area.width, 1280);
    EXPECT_EQ(area.height, 720);
}

TEST_F(ApplicationWin32Test, TheRendererMakesTexturesOnTheEnginesDevice)
{
    Start(true);
    ASSERT_TRUE(application->CreateRenderer());
    pr::Renderer* renderer = application->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(pr::Renderer::Instance(), renderer);
    {
        // The texture is scoped so its pointer is released before the application, and with it the
        // renderer, is destroyed.
        ph::Pointer<pr::Texture> texture = renderer->CreateTexture(16, 8);
        ASSERT_TRUE(texture);
        EXPECT_NE(texture->GetHandle(), nullptr);
        EXPECT_EQ(texture->GetImageWidth(), 16);
    }
    application.reset();
    // Destroying the application also clears the renderer's instance.
    EXPECT_EQ(pr::Renderer::Instance(), nullptr);
}

TEST_F(ApplicationWin32Test, TheTitleFollowsTheName)
{
    application->SetVersion("2");
    application->SetName("Before"); // no window yet: kept for it
    Start(true);
    EXPECT_STREQ(SDL_GetWindowTitle(application->GetWindowHandle()->GetSdlWindow()), "Before 2");
    application->SetName("After");
    // Once the window exists, a new name changes its title at once, with the version still
    // appended after a space.
    EXPECT_STREQ(SDL_GetWindowTitle(application->GetWindowHandle()->GetSdlWindow()), "After 2");
}

TEST_F(ApplicationWin32Test, KeysAndMouseBecomeInputEvents)
{
    Start(true);
    platform::WindowMessage key = Message(MessageType::KeyDown, ENGINE_KEY_A, platform::kModShift);
    key.character = 'A';
    events.Push(key);
    key.repeat = true;
    events.Push(key);
    events.Push(Message(MessageType::KeyDown, ENGINE_KEY_LWIN)); // the desktop's key
    events.Push(Message(MessageType::KeyUp, ENGINE_KEY_A));
    events.Push(Message(MessageType::SystemKeyDown, ENGINE_KEY_Z, platform::kModAlt));
    events.Push(Message(MessageType::SystemKeyDown, ENGINE_KEY_TAB, platform::kModAlt));
    events.Push(Message(MessageType::SystemKeyUp, ENGINE_KEY_Z, platform::kModAlt));
    platform::WindowMessage mouse = Message(MessageType::MouseMove);
    mouse.x = 100;
    mouse.y = 50;
    events.Push(mouse);
    events.Push(mouse); // the same position again: no second event
    mouse.type = MessageType::ButtonDown;
    mouse.key = platform::kButtonRight;
    events.Push(mouse);
    // A double click reaches the game as a button-down carrying ENGINE_INPUT_REPEAT.
    mouse.type = MessageType::ButtonDoubleClick;
    events.Push(mouse);
    mouse.type = MessageType::ButtonUp;
    events.Push(mouse);
    mouse.type = MessageType::MouseWheel;
    mouse.wheelSteps = -2;
    events.Push(mouse);

    const std::vector<Engine_InputEvent> seen = RunOneFrame();
    struct Expected {
        int type, key, flags, chr, wheel;
    };
    // Thirteen messages give ten events: the Windows key, Alt+Tab and the repeated move to the
    // same spot produce none, and a key-up keeps only the modifiers its own message had.
    const Expected expected[] = {
        {ENGINE_INPUT_KEYDOWN, ENGINE_KEY_A, ENGINE_INPUT_SHIFT, 'A', 0},
        {ENGINE_INPUT_KEYDOWN, ENGINE_KEY_A, ENGINE_INPUT_SHIFT | ENGINE_INPUT_REPEAT, 'A', 0},
        {ENGINE_INPUT_KEYUP, ENGINE_KEY_A, 0, 0, 0},
        {ENGINE_INPUT_KEYDOWN, ENGINE_KEY_Z, ENGINE_INPUT_ALT, 0, 0},
        {ENGINE_INPUT_KEYUP, ENGINE_KEY_Z, ENGINE_INPUT_ALT, 0, 0},
        {ENGINE_INPUT_MOUSEMOVE, 0, 0, 0, 0},
        {ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_RBUTTON, 0, 0, 0},
        {ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_RBUTTON, ENGINE_INPUT_REPEAT, 0, 0},
        {ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_RBUTTON, 0, 0, 0},
        {ENGINE_INPUT_MOUSEWHEEL, 0, 0, 0, -2},
    };
    ASSERT_EQ(seen.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].type, expected[i].type) << "event " << i;
        EXPECT_EQ(seen[i].key, expected[i].key) << "event " << i;
        EXPECT_EQ(seen[i].flags, expected[i].flags) << "event " << i;
        EXPECT_EQ(seen[i].chr, expected[i].chr) << "event " << i;
        EXPECT_EQ(seen[i].wheel, expected[i].wheel) << "event " << i;
        // Position is checked only for event types at or above ENGINE_INPUT_MBUTTONDOWN in the
        // engine's numbering.
        if (seen[i].type >= ENGINE_INPUT_MBUTTONDOWN) {
            EXPECT_FLOAT_EQ(seen[i].x, 100.0f) << "event " << i;
            EXPECT_FLOAT_EQ(seen[i].y, 50.0f) << "event " << i;
        }
    }
}

TEST_F(ApplicationWin32Test, AltEnterMovesTheWindowToFullScreenAndBack)
{
    Start(true);
    platform::Window* window = application->GetWindowHandle();
    const platform::WindowRect windowed = window->GetClientArea();

    Push(MessageType::SystemKeyDown, ENGINE_KEY_ENTER, platform::kModAlt);
    EXPECT_TRUE(RunOneFrame().empty()); // a command, not an input event
    // The switch sets the engine's windowed state to false and fills the 1280x720 desktop from the
    // origin.
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(window->IsKeyboardGrabbed());
    platform::WindowRect area = window->GetClientArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, 1280);
    EXPECT_EQ(area.height, 720);

    Push(MessageType::SystemKeyDown, ENGINE_KEY_ENTER, platform::kModAlt);
    RunOneFrame();
    EXPECT_TRUE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(window->IsKeyboardGrabbed());
    area = window->GetClientArea();
    // Going back puts the client area where it was before the switch, at 800x600.
    EXPECT_EQ(area.x, windowed.x);
    EXPECT_EQ(area.y, windowed.y);
    EXPECT_EQ(area.width, 800);
    EXPECT_EQ(area.height, 600);
}

TEST_F(ApplicationWin32Test, AFullScreenStartGoesWindowedAndBack)
{
    Start(false);
    platform::Window* window = application->GetWindowHandle();
    for (bool windowed : {true, false, true}) {
        // Setting the state alone switches the window, with no frame run in between.
        engine->System_SetStateBool(ENGINE_WINDOWED, windowed);
        const platform::WindowRect area = window->GetClientArea();
        EXPECT_EQ(window->IsFullScreen(), !windowed);
        EXPECT_EQ(area.width, windowed ? 800 : 1280);
        EXPECT_EQ(area.height, windowed ? 600 : 720);
    }
}

TEST_F(ApplicationWin32Test, AltF4EndsTheLoopEvenWhenClosingIsRefused)
{
    Start(true);
    application->allowExit = false;
    // The first CanExit question comes from this message and is answered no, so the loop keeps
    // going.
    Push(MessageType::Close); // the close button asks, and is refused
    int frames = 0;
    Run([&] {
        if (++frames == 2)
            Push(MessageType::SystemKeyDown, ENGINE_KEY_F4, platform::kModAlt);
        return frames > 50; // never reached when Alt+F4 works
    });
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(application->exitQuestions, 2);

    // Now closing is allowed, so the queued Close ends the loop and leaves the engine inactive.
    application->allowExit = true;
    Push(MessageType::Close);
    frames = 0;
    Run([&] { return ++frames > 50; });
    EXPECT_EQ(frames, 0); // the quit came before the first frame
    EXPECT_FALSE(engine->System_IsActive());
}

TEST_F(ApplicationWin32Test, SwitcherKeysLeaveFullScreenAndItReturnsAfterActivation)
{
    Start(false);
    // Win+Tab and Alt+Tab in windowed mode are the desktop's business.
    engine->System_SetStateBool(ENGINE_WINDOWED, true);
    // held stands for keys the source reports as down, so this Tab comes with the Windows key
    // pressed.
    events.held.insert(ENGINE_KEY_LWIN);
    Push(MessageType::KeyDown, ENGINE_KEY_TAB);
    EXPECT_EQ(RunOneFrame().size(), 1u); // an ordinary Tab for the game
    EXPECT_FALSE(engine->System_IsFullScreenReturnPending());

    engine->System_SetStateBool(ENGINE_WINDOWED, false);
    // In full screen the same Win+Tab is taken: the engine goes windowed and notes that full
    // screen should come back.
    Push(MessageType::KeyDown, ENGINE_KEY_TAB);
    EXPECT_TRUE(RunOneFrame().empty()); // taken
    EXPECT_TRUE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_TRUE(engine->System_IsFullScreenReturnPending());

    // Back in the game: full screen a second later.
    platform::WindowMessage activate = Message(MessageType::Activate);
    activate.active = true;
    events.Push(activate);
    RunOneFrame();
    // Activation starts the timer for that return, seen as a return time above zero.
    EXPECT_GT(engine->System_GetFullScreenReturnTime(), 0.0f);

    // With nothing held, Alt+Tab as a system key has the same effect.
    events.held.clear();
    engine->System_SetStateBool(ENGINE_WINDOWED, false);
    Push(MessageType::SystemKeyDown, ENGINE_KEY_TAB, platform::kModAlt);
    EXPECT_TRUE(RunOneFrame().empty());
    EXPECT_TRUE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_TRUE(engine->System_IsFullScreenReturnPending());
}

TEST_F(ApplicationWin32Test, DataFolderIsBuiltFromTheXdgDataHome)
{
    environment.Set("XDG_DATA_HOME", folder.path() + "data");
    application->SetName("Vellmoor: The Tide");
    application->SetUserDataFolder("Tarnwick", "");
    // The folder is XDG_DATA_HOME, then the first argument, then the application's name when the
    // second argument is empty. Each ':' in the name becomes a space, so 'Vellmoor: The Tide'
    // gives two spaces, and the folder is created.
    const std::string expected = folder.path() + "data/Tarnwick/Vellmoor  The Tide/";
    EXPECT_EQ(application->GetUserDataFolder(), expected);
    EXPECT_TRUE(testfiles::FileExists(expected));

    // A given name is used instead of the application's, with the same ':' rule.
    application->SetUserDataFolder("Tarnwick", "Other:Name");
    EXPECT_EQ(application->GetUserDataFolder(), folder.path() + "data/Tarnwick/Other Name/");

    // Without XDG_DATA_HOME, below the home folder.
    environment.Unset("XDG_DATA_HOME");
    environment.Set("HOME", folder.path() + "home");
    application->SetUserDataFolder("Tarnwick", "Game");
    EXPECT_EQ(application->GetUserDataFolder(),
              folder.path() + "home/.local/share/Tarnwick/Game/");
    EXPECT_TRUE(testfiles::FileExists(application->GetUserDataFolder()));

    // Nowhere to put it: the folder stays empty.
    TestApplication fresh;
    // HOME empty and XDG_DATA_HOME unset leave no base, and the folder reads as empty.
    environment.Set("HOME", "");
    fresh.SetUserDataFolder("Tarnwick", "Game");
    EXPECT_EQ(fresh.GetUserDataFolder(), "");
}

TEST_F(ApplicationWin32Test, TheWindowOutlivingTheApplicationNoLongerReachesIt)
{
    Start(true);
    platform::Window* window = application->GetWindowHandle();
    application.reset();
    // The window is kept by the test; after the application goes, its procedure and the
    // application singleton are both null.
    EXPECT_EQ(window->GetProcedure(), nullptr);
    EXPECT_EQ(wf::ApplicationWin32::Instance(), nullptr);
}

} // namespace

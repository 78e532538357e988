/*
 * Tests the display, window, event and clock layer running on the offscreen driver. DesktopSize
 * sets an environment variable that GetDesktopMode uses in place of the real desktop, so sizes and
 * positions can be checked exactly. Events are pushed into SDL's queue and read back through
 * SdlEventSource as WindowMessage values. Once a GraphicsDevice exists, pointer positions come in
 * the device's picture pixels instead of window pixels.
 */
#include "../support/SdlEventInjection.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/GraphicsDevice.h"
#include "platform/SdlEventSource.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "platform/WindowProcedure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Sets the virtual desktop size for one test.
class DesktopSize {
public:
    // The third argument 1 replaces any earlier value. The destructor removes the variable rather
    // than restoring an earlier one, so later tests see the real desktop.
    explicit DesktopSize(const char* size) { setenv("VELLMOOR_DESKTOP_SIZE", size, 1); }
    ~DesktopSize() { unsetenv("VELLMOOR_DESKTOP_SIZE"); }
};

// Unsetting first keeps a setting left over from elsewhere from being read as the real desktop.
platform::DisplayMode RealDesktop()
{
    unsetenv("VELLMOOR_DESKTOP_SIZE");
    return platform::GetDesktopMode();
}

TEST(DisplayTest, TheDesktopSizeCanBeSetForTests)
{
    const platform::DisplayMode real = RealDesktop();
    ASSERT_GT(real.width, 0);
    struct Case {
        const char* setting;
        int width, height;
    };
    // Only two positive integers joined by one "x", with nothing after, are accepted. A zero, a
    // negative number, a missing part or extra text falls back to the real desktop.
    const Case cases[] = {
        {"1280x720", 1280, 720},
        {"1920x1080", 1920, 1080},
        {"junk", real.width, real.height},
        {"0x600", real.width, real.height},
        {"800x", real.width, real.height},
        {"-5x10", real.width, real.height},
        {"800x600x", real.width, real.height},
    };
    for (const Case& c : cases) {
        DesktopSize size(c.setting);
        const platform::DisplayMode mode = platform::GetDesktopMode();
        EXPECT_EQ(mode.width, c.width) << c.setting;
        EXPECT_EQ(mode.height, c.height) << c.setting;
    }
}

TEST(DisplayTest, ModesAreTheStandardSizesThatFitAndTheDesktop)
{
    struct Case {
        const char* desktop;
        std::vector<std::pair<int, int>> sizes;
    };
    // The listed modes are the standard sizes that fit the desktop in both directions, in
    // ascending order. The desktop's own size comes last. At 800x600 the desktop is itself a
    // standard size and appears once. At 320x200 no standard size fits, so only the desktop is
    // listed.
    const Case cases[] = {
        {"1280x720", {{640, 480}, {720, 480}, {720, 576}, {800, 600}, {1280, 720}}},
        {"1000x700", {{640, 480}, {720, 480}, {720, 576}, {800, 600}, {1000, 700}}},
        {"800x600", {{640, 480}, {720, 480}, {720, 576}, {800, 600}}},
        {"320x200", {{320, 200}}},
    };
    for (const Case& c : cases) {
        DesktopSize size(c.desktop);
        std::vector<std::pair<int, int>> sizes;
        for (const platform::DisplayMode& mode : platform::ListDisplayModes())
            sizes.emplace_back(mode.width, mode.height);
        EXPECT_EQ(sizes, c.sizes) << c.desktop;
    }
    DesktopSize size("1920x1080");
    const std::vector<platform::DisplayMode> modes = platform::ListDisplayModes();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().width, 1920);
    // At 1920x1080, 17 modes fit, and the desktop is the last of them.
    EXPECT_EQ(modes.size(), 17u);
}

// Records, for each message, the window it was delivered to and its type, so a test can check what
// reached the procedure.
class RecordingProcedure : public platform::WindowProcedure {
public:
    void HandleMessage(platform::Window& window, const platform::WindowMessage& message) override
    {
        windows.push_back(&window);
        types.push_back(message.type);
    }
    std::vector<platform::Window*> windows;
    std::vector<platform::MessageType> types;
};

TEST(WindowTest, PlacedOnTheDesktopWindowedAndFullScreen)
{
    DesktopSize size("1920x1080");
    platform::WindowSettings settings;
    settings.title = "Vellmoor";
    settings.width = 800;
    settings.height = 600;
    std::string error;
    auto window = platform::Window::Create(settings, &error);
    ASSERT_NE(window, nullptr) << error;
    platform::WindowRect area = window->GetClientArea();
    // Centred: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    EXPECT_EQ(area.x, 560); // centred on the desktop
    EXPECT_EQ(area.y, 240);
    EXPECT_EQ(area.width, 800);
    EXPECT_EQ(area.height, 600);
    EXPECT_STREQ(SDL_GetWindowTitle(window->GetSdlWindow()), "Vellmoor");
    window->SetTitle("Other");
    EXPECT_STREQ(SDL_GetWindowTitle(window->GetSdlWindow()), "Other");

    // Full screen puts the client area at the origin with the desktop's size.
    window->SetFullScreen();
    EXPECT_TRUE(window->IsFullScreen());
    area = window->GetClientArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 0);
    EXPECT_EQ(area.width, 1920);
    EXPECT_EQ(area.height, 1080);

    // SetWindowed leaves full screen and places the client area at the rectangle given.
    window->SetWindowed({100, 50, 640, 480});
    EXPECT_FALSE(window->IsFullScreen());
    area = window->GetClientArea();
    EXPECT_EQ(area.x, 100);
    EXPECT_EQ(area.y, 50);
    EXPECT_EQ(area.width, 640);
    EXPECT_EQ(area.height, 480);
}

TEST(WindowTest, FullScreenFromTheStartCoversTheDesktop)
{
    for (const char* desktop : {"1280x720", ""}) {
        DesktopSize size(desktop); // "" is no setting: the real desktop
        const platform::DisplayMode mode = platform::GetDesktopMode();
        platform::WindowSettings settings;
        settings.fullScreen = true;
        auto window = platform::Window::Create(settings);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsFullScreen());
        const platform::WindowRect area = window->GetClientArea();
        EXPECT_EQ(area.width, mode.width) << desktop;
        EXPECT_EQ(area.height, mode.height) << desktop;
    }
}

TEST(WindowTest, WindowsAreFoundByIdAndMessagesReachTheirProcedure)
{
    RecordingProcedure procedure;
    platform::WindowSettings settings;
    settings.procedure = &procedure;
    auto first = platform::Window::Create(settings);
    ASSERT_NE(first, nullptr);
    // Only returns the window while exactly one exists. Once a second one is open it returns null.
    EXPECT_EQ(platform::Window::Only(), first.get());
    auto second = platform::Window::Create(platform::WindowSettings());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(platform::Window::Only(), nullptr);
    EXPECT_EQ(platform::Window::FromId(first->GetId()), first.get());
    EXPECT_EQ(platform::Window::FromId(second->GetId()), second.get());
    const uint32_t secondId = second->GetId();
    // Destroying a window removes it from the lookup by id.
    second.reset();
    EXPECT_EQ(platform::Window::FromId(secondId), nullptr);

    platform::WindowMessage message;
    message.type = platform::MessageType::Paint;
    first->Deliver(message);
    first->SetProcedure(nullptr);
    first->Deliver(message); // nobody listens: nothing happens
    // One recorded message shows that the second Deliver, with no procedure set, reached nothing.
    ASSERT_EQ(procedure.types.size(), 1u);
    EXPECT_EQ(procedure.windows[0], first.get());
}

TEST(WindowTest, MovingThePointerIsReportedAsAMove)
{
    auto window = platform::Window::Create(platform::WindowSettings());
    ASSERT_NE(window, nullptr);
    // Earlier events are dropped so only the motion caused by the warp is looked for.
    sdl_injection::DropQueuedEvents();
    platform::SdlEventSource source;
    window->WarpCursor(77, 66);
    bool moved = false;
    platform::WindowMessage message;
    // The queue is drained up to three times, in case the motion event is not yet queued on the
    // first pass.
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        while (source.Poll(message)) {
            if (message.type == platform::MessageType::MouseMove && message.x == 77 &&
                message.y == 66)
                moved = true;
        }
    }
    EXPECT_TRUE(moved);
    int x = 0, y = 0;
    window->GetCursorPosition(x, y);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 66);
}

TEST(WindowTest, IconsFromPixelsAndFiles)
{
    auto window = platform::Window::Create(platform::WindowSettings());
    ASSERT_NE(window, nullptr);
    const uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000};
    EXPECT_TRUE(window->SetIcon(pixels, 2, 2));
    // Null pixels or a zero width are refused.
    EXPECT_FALSE(window->SetIcon(nullptr, 2, 2));
    EXPECT_FALSE(window->SetIcon(pixels, 0, 2));

    // A file that cannot be read gives false.
    EXPECT_FALSE(window->SetIconFromFile("/nonexistent/icon.png"));
    // A 2 x 2 uncompressed true-colour TGA.
    char path[] = "/tmp/icon-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const unsigned char tga[18 + 16] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8,
                                        255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    ASSERT_EQ(write(fd, tga, sizeof(tga)), static_cast<ssize_t>(sizeof(tga)));
    close(fd);
    EXPECT_TRUE(window->SetIconFromFile(path));
    std::remove(path);
}

TEST(ClockTest, TheSystemClockMovesWithSleep)
{
    platform::Clock& clock = platform::SystemClock();
    const uint32_t before = clock.Milliseconds();
    clock.Sleep(100);
    const uint32_t after = clock.Milliseconds();
    // The subtraction is unsigned, so it stays right even if the millisecond counter wraps between
    // the two reads. 99 leaves room for rounding of the count.
    EXPECT_GE(after - before, 99u);
    // Sleeping seconds for milliseconds would take 100 s; a minute is far
    // beyond what a busy machine adds.
    EXPECT_LT(after - before, 60000u);
}

} // namespace

// Full screen covers the whole desktop while the device keeps a back buffer
// of the game's size, shown fitted with bars: pointer positions reach the
// engine in picture pixels, as after a real display mode switch.
TEST(WindowTest, PointerPositionsAreInPicturePixelsWhenThePictureIsFitted)
{
    DesktopSize size("1366x768"); // a laptop: 1024 x 768 shows with bars of 171
    platform::WindowSettings settings;
    settings.fullScreen = true;
    auto window = platform::Window::Create(settings);
    ASSERT_NE(window, nullptr);
    // The scale is the smaller of 1366 / 1024 and 768 / 768, which is 1. The picture keeps 1024 x
    // 768, and x = (1366 - 1024) / 2 = 171.
    const platform::WindowRect fit = platform::FitPicture(1024, 768, 1366, 768);
    EXPECT_EQ(fit.x, 171);
    EXPECT_EQ(fit.y, 0);
    EXPECT_EQ(fit.width, 1024);
    EXPECT_EQ(fit.height, 768);

    platform::PresentationSettings presentation;
    presentation.width = 1024;
    presentation.height = 768;
    std::string error;
    // The device's back buffer size becomes the picture size that pointer positions are reported
    // in.
    auto device = platform::GraphicsDevice::Create(*window, presentation, &error);
    ASSERT_NE(device, nullptr) << error;
    int width = 0, height = 0;
    window->GetPictureSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);

    sdl_injection::DropQueuedEvents();
    platform::SdlEventSource source;
    const struct {
        int windowX, windowY, pictureX, pictureY;
    } cases[] = {
        {171, 0, 0, 0}, {171 + 512, 384, 512, 384}, {1194, 767, 1023, 767}, {0, 10, -171, 10},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(sdl_injection::PushButton(window->GetId(), SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT,
                                              1, c.windowX, c.windowY));
        platform::WindowMessage message;
        bool seen = false;
        // The whole queue is drained for each press, so an event from one case cannot be read in
        // the next.
        while (source.Poll(message)) {
            if (message.type == platform::MessageType::ButtonDown) {
                EXPECT_EQ(message.x, c.pictureX) << c.windowX;
                EXPECT_EQ(message.y, c.pictureY) << c.windowY;
                seen = true;
            }
        }
        EXPECT_TRUE(seen) << c.windowX;
    }

    // The pointer put at a picture pixel reads back as that pixel.
    window->WarpCursor(300, 200);
    int x = 0, y = 0;
    window->GetCursorPosition(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);

    // Without a device the window's own pixels count again.
    device.reset();
    window->GetPictureSize(width, height);
    EXPECT_EQ(width, 1366);
    EXPECT_EQ(height, 768);
}

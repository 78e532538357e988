#pragma once

// A real framework application started headless: a program folder of the
// test's own (with data/scripts/preinit.lua and the system font), a working
// folder holding the settings file, a player data folder, a virtual desktop
// size, and the scripted clock and messages of the engine tests, so that
// frames run one by one with exact times.
//
// Every test runs its application in a fresh copy of the test program
// (RunIsolated). The application closes the scripts' state when it is
// deleted; each test starts on a fresh one with the bindings it needs.

#include "../engine/FakePlatform.h"
#include "../foundation/FileTestSupport.h"
#include "../support/FreshProgramCopy.h"
#include "../support/ScopedEnvironment.h"
#include "engine/Engine_Impl.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/GeometryBindings.h"
#include "foundation/Log.h"
#include "foundation/ScriptBinding.h"
#include "foundation/ScriptEngine.h"
#include "framework/Application.h"
#include "framework/Element.h"
#include "framework/InputEvent.h"
#include "framework/media/AudioManagerImpl.h"
#include "framework/script/ApplicationBindings.h"
#include "framework/script/CompositeObjectBindings.h"
#include "framework/script/ObjectBindings.h"
#include "platform/AudioDevice.h"
#include "render/SpriteBindings.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

// The framework application as a game derives it: the game's design size
// and a player data folder of its own.
class GameApplication : public wf::Application {
public:
    explicit GameApplication(const std::string& dataFolder)
    {
        SetDesignSize(1024, 768);
        userDataFolder_ = dataFolder;
    }

    void ShowSystemMessage(const ph::string& caption, const ph::string& text) override
    {
        shownMessages.push_back(caption + " | " + text);
        wf::Application::ShowSystemMessage(caption, text);
    }

    std::vector<std::string> shownMessages;

    using wf::Application::GetFlags;
    using wf::Application::kWindowActive;
    using wf::Application::SetKeyResponder;
};

// "entered:<name>", "exited:<name>", "moved:<name>", "down:<name>", ...
using Journal = std::vector<std::string>;

// An element covering a rectangle of the screen that writes every responder
// call into a journal and takes the mouse buttons when told to.
class BoxElement : public wf::Element {
public:
    BoxElement(const std::string& name, Journal* journal, float x, float y, float w, float h)
        : journal_(journal), x_(x), y_(y), w_(w), h_(h)
    {
        SetName(name);
    }

    bool HitTest(float x, float y) override
    {
        return x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + h_;
    }
    void MoveTo(float x, float y)
    {
        x_ = x;
        y_ = y;
    }

    bool MouseDown(wf::InputEvent* event) override { return Note("down", event, takesButtons); }
    bool MouseUp(wf::InputEvent* event) override { return Note("up", event, takesButtons); }
    bool RightMouseDown(wf::InputEvent* event) override
    {
        return Note("rightdown", event, takesButtons);
    }
    bool RightMouseUp(wf::InputEvent* event) override
    {
        return Note("rightup", event, takesButtons);
    }
    bool ScrollWheel(wf::InputEvent* event) override { return Note("wheel", event, takesButtons); }
    bool MouseMoved(wf::InputEvent* event) override { return Note("moved", event, false); }
    bool MouseEntered(wf::InputEvent* event) override { return Note("entered", event, false); }
    bool MouseExited(wf::InputEvent* event) override { return Note("exited", event, false); }
    bool KeyDown(wf::InputEvent* event) override { return Note("keydown", event, takesKeys); }
    bool KeyUp(wf::InputEvent* event) override { return Note("keyup", event, takesKeys); }

    bool takesButtons = false;
    bool takesKeys = false;
    // Positions of the events received, in order.
    std::vector<ph::Vector<float>> positions;

private:
    bool Note(const char* what, wf::InputEvent* event, bool taken)
    {
        journal_->push_back(std::string(what) + ":" + GetName());
        positions.push_back(event->GetPosition());
        return taken;
    }

    Journal* journal_;
    float x_, y_, w_, h_;
};

// A responder that is not an element: the next link of a chain.
class RecordingResponder : public wf::Responder {
public:
    RecordingResponder(const std::string& name, Journal* journal) : name_(name), journal_(journal)
    {
    }
    bool MouseDown(wf::InputEvent*) override { return Note("down", takes); }
    bool KeyDown(wf::InputEvent*) override { return Note("keydown", takes); }
    bool takes = false;

private:
    bool Note(const char* what, bool taken)
    {
        journal_->push_back(std::string(what) + ":" + name_);
        return taken;
    }
    std::string name_;
    Journal* journal_;
};

// A scene object that runs the test's code once a frame (in the tick, before
// the frame's input events) and ends the run after a number of frames.
class FrameDriver : public wf::Object {
public:
    bool update(float dt) override
    {
        ++frames;
        deltas.push_back(dt);
        if (onFrame)
            onFrame(frames);
        if (frames >= lastFrame && wf::Application::Instance())
            wf::Application::Instance()->PerformExit();
        return true;
    }

    std::function<void(int frame)> onFrame;
    int lastFrame = 1;
    int frames = 0;
    std::vector<float> deltas;
};

// Makes the folder the working folder for the life of the object.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder)
    {
        char buffer[4096];
        if (getcwd(buffer, sizeof(buffer)))
            previous_ = buffer;
        if (chdir(folder.c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << folder;
    }
    ~ScopedWorkingFolder()
    {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << previous_;
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::string previous_;
};

// The script classes the application's class builds on, then its own.
inline bool RegisterApplicationTestBindings(lua_State* state)
{
    return RegisterGeometryBindings(state) && RegisterObjectBindings(state) &&
           RegisterCompositeObjectBindings(state) && RegisterSpriteBindings(state) &&
           RegisterApplicationBindings(state);
}

// Runs the application's main loop with a frame driver until the loop ends,
// by the driver's last frame or otherwise; answers the driver, which holds
// the frames it ran.
inline ph::Pointer<FrameDriver> RunUntilLoopEnds(wf::Application& application, int lastFrame,
                                                 std::function<void(int frame)> onFrame)
{
    ph::Pointer<FrameDriver> driver = ph::AdoptReference(new FrameDriver);
    driver->lastFrame = lastFrame;
    driver->onFrame = std::move(onFrame);
    application.Add(driver.Get());
    application.Run();
    ph::AutoreleasePool pool;
    application.Remove(driver.Get());
    return driver;
}

// Runs the application's main loop until a frame driver's last frame; the
// driver's frame deltas are returned.
inline std::vector<float> RunApplicationFrames(wf::Application& application, int count,
                                               std::function<void(int frame)> onFrame)
{
    const ph::Pointer<FrameDriver> driver = RunUntilLoopEnds(application, count, std::move(onFrame));
    EXPECT_EQ(driver->frames, count);
    return driver->deltas;
}

// The application's sound played into a loopback device instead of the
// real-time output, mixed as far as the fake clock has come: when a sound or
// a movie's soundtrack ends follows the frames' time, not the machine's.
class LoopbackSound {
public:
    static constexpr int kRate = 22050;

    // Before the application's Init, which then keeps this output.
    void Open(const FakeClock& clock)
    {
        device_ = ph::AdoptReference(AudioDevice::OpenLoopback(kRate));
        ASSERT_TRUE(device_) << "no loopback audio device";
        ASSERT_TRUE(Manager()->OpenDevice(device_.Get()));
        mixedUpTo_ = clock.now;
    }

    // Mixes the sound of the time passed since the last call.
    void CatchUp(const FakeClock& clock)
    {
        if (!device_)
            return;
        const uint32_t elapsedMs = clock.now - mixedUpTo_;
        mixedUpTo_ = clock.now;
        const int frames = static_cast<int>(uint64_t(elapsedMs) * kRate / 1000);
        buffer_.resize(static_cast<size_t>(frames) * 2);
        if (frames > 0)
            device_->RenderSamples(buffer_.data(), frames);
    }

    void Close()
    {
        if (device_)
            Manager()->Close();
        device_ = nullptr;
    }

private:
    static wf::AudioManagerImpl* Manager()
    {
        return static_cast<wf::AudioManagerImpl*>(wf::AudioManager::Instance());
    }

    ph::Pointer<AudioDevice> device_;
    uint32_t mixedUpTo_ = 0;
    std::vector<float> buffer_;
};

// Messages for the engine's window, queued as the window system would.
inline platform::WindowMessage WindowMessageFor(Engine_Impl* engine, platform::MessageType type)
{
    platform::WindowMessage message;
    message.type = type;
    message.window = engine->System_GetStateHwnd(ENGINE_HWND);
    return message;
}
inline void PushMouseMessage(ScriptedEventSource& events, Engine_Impl* engine,
                             platform::MessageType type, int x, int y, int button)
{
    platform::WindowMessage message = WindowMessageFor(engine, type);
    message.x = x;
    message.y = y;
    message.key = button;
    events.Push(message);
}
// A left click: the mouse moved to (x, y), pressed and let go there.
inline void PushClickMessages(ScriptedEventSource& events, Engine_Impl* engine, int x, int y)
{
    PushMouseMessage(events, engine, platform::MessageType::MouseMove, x, y, 0);
    PushMouseMessage(events, engine, platform::MessageType::ButtonDown, x, y, platform::kButtonLeft);
    PushMouseMessage(events, engine, platform::MessageType::ButtonUp, x, y, platform::kButtonLeft);
}
inline void PushKeyMessage(ScriptedEventSource& events, Engine_Impl* engine,
                           platform::MessageType type, int key)
{
    platform::WindowMessage message = WindowMessageFor(engine, type);
    message.key = key;
    events.Push(message);
}
// A key pressed and let go, with the character it types.
inline void PushKeyPressMessages(ScriptedEventSource& events, Engine_Impl* engine, int key,
                                 int character, uint32_t modifiers = 0)
{
    platform::WindowMessage message = WindowMessageFor(engine, platform::MessageType::KeyDown);
    message.key = key;
    message.character = character;
    message.modifiers = modifiers;
    events.Push(message);
    message.type = platform::MessageType::KeyUp;
    events.Push(message);
}

class RunningApplicationTest : public ::testing::Test {
protected:
    // The virtual desktop is set per test before SetUp runs Start.
    void SetUp() override
    {
        environment.Set("VELLMOOR_DESKTOP_SIZE", desktopSize);
        folder.AddFolder("work");
        folder.AddFolder("data");
        folder.AddFolder("program/data/scripts");
        for (const char* file : {"SystemFont.fnt", "SystemFont.png"})
            folder.AddFile(std::string("program/data/fonts/") + file,
                           testfiles::ReadFile(std::string(VELLMOOR_SOURCE_DIR) + "/data/fonts/" + file));
        working = std::make_unique<ScopedWorkingFolder>(folder / "work");
    }

    void TearDown() override
    {
        application.reset();
        working.reset();
    }

    // Runs the steps in a fresh copy of this test program (see
    // RunInFreshProgramCopy). An application changes its process for good (the
    // texts store it starts keeps the engine core, with its states, until the
    // process ends), and later tests in this program must find a fresh engine.
    void RunIsolated(const std::function<void()>& steps)
    {
        RunInFreshProgramCopy(steps, [&] {
            application.reset();
            sound.Close();
            folder.RemoveAll();
        });
    }

    std::string ProgramFolder() const { return folder / "program/"; }
    std::string DataFolder() const { return folder / "data/"; }

    // Writes the start-up script the next Create runs.
    void SetPreinit(const std::string& script)
    {
        folder.AddFile("program/data/scripts/preinit.lua", script);
    }

    // Constructs the application over the scripted clock and messages.
    void Create()
    {
        ASSERT_TRUE(RegisterApplicationTestBindings(wf::ScriptEngine::Instance().GetState()));
        application = std::make_unique<GameApplication>(DataFolder());
        engine = Engine_Impl::Instance();
        ASSERT_NE(engine, nullptr);
        engine->System_SetPlatform(&clock, &events);
        engine->System_SetStateString(ENGINE_APPPATH, ProgramFolder().c_str());
        if (soundByTheClock)
            sound.Open(clock);
    }

    // Create and Init; the preinit script chooses the mode (windowed by
    // default here).
    void Start(const std::string& preinit = "GetApplication():SetPreinitFullScreen(false)")
    {
        SetPreinit(preinit);
        Create();
        ASSERT_TRUE(application->Init());
    }

    // Runs the main loop until the driver's last frame; the sound follows
    // the clock.
    void RunFrames(int count, std::function<void(int frame)> onFrame = nullptr)
    {
        lastDeltas = RunApplicationFrames(*application, count, [&](int frame) {
            sound.CatchUp(clock);
            if (onFrame)
                onFrame(frame);
        });
    }

    // Adds a box element as a child of the application.
    BoxElement* AddBox(const std::string& name, float x, float y, float w, float h, int z = 0)
    {
        ph::Pointer<BoxElement> box(new BoxElement(name, &journal, x, y, w, h));
        box->Release();
        box->SetZ(z);
        application->Add(box.Get());
        return box.Get();
    }

    platform::WindowMessage Message(platform::MessageType type)
    {
        return WindowMessageFor(engine, type);
    }
    void PushMouse(platform::MessageType type, int x, int y, int button = 0)
    {
        PushMouseMessage(events, engine, type, x, y, button);
    }
    void Click(int x, int y) { PushClickMessages(events, engine, x, y); }
    void PushKey(platform::MessageType type, int key) { PushKeyMessage(events, engine, type, key); }
    void PushKeyPress(int key, int character, uint32_t modifiers = 0)
    {
        PushKeyPressMessages(events, engine, key, character, modifiers);
    }

    std::string desktopSize = "1920x1080";
    // Set before Start: the sound plays into a loopback device, mixed by the
    // fake clock (LoopbackSound), instead of the real-time output.
    bool soundByTheClock = false;
    LoopbackSound sound;
    ScopedEnvironment environment;
    testfiles::TempFolder folder;
    std::unique_ptr<ScopedWorkingFolder> working;
    FakeClock clock;
    ScriptedEventSource events;
    Engine_Impl* engine = nullptr;
    std::unique_ptr<GameApplication> application;
    Journal journal;
    std::vector<float> lastDeltas;
};

} // namespace apptest

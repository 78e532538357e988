#include "framework/Application.h"

#include "engine/Engine_Impl.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/ScriptEngine.h"
#include "framework/Console.h"
#include "framework/Element.h"
#include "framework/ElementHitTestPredicate.h"
#include "framework/InputEvent.h"
#include "framework/SystemMessage.h"
#include "framework/media/AudioManager.h"
#include "framework/widgets/Cursor.h"
#include "platform/Display.h"
#include "platform/SafeFile.h"
#include "render/LocalizationManager.h"
#include "render/RenderContext.h"
#include "render/TextureCache.h"

#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace wf {

namespace {

const char* const kPreinitScript = "data/scripts/preinit.lua";
const char* const kLogFileName = "Log.log";

// A start that fails must be seen even though the log writes only errors:
// the line goes to standard error with the engine's reason, unless the log
// has already put it there.
void ReportStartFailure(const char* line, Engine* engine)
{
    PH_LOG(ph::kLogInfo) << line;
    if (ph::GetLogVerbosity() >= ph::kLogInfo)
        return;
    const char* reason = engine ? engine->System_GetErrorMessage() : nullptr;
    if (reason && *reason)
        std::fprintf(stderr, "%s %s\n", line, reason);
    else
        std::fprintf(stderr, "%s\n", line);
}

} // namespace

Application* Application::instance_ = nullptr;

Application::Application()
{
    engine_ = Engine_Create();
    runLoop_ = new RunLoop;
    runLoop_->Release(); // the field holds the only reference
    runLoop_->SetDelegate(this);
    instance_ = this;
}

Application::~Application()
{
    RemoveAllChildren();
    cursor_.Reset();
    hovered_.Reset();
    // Script handlers hold Lua values, which must go before the state closes.
    trackingMoveHandler_.Reset();
    trackingEndHandler_.Reset();
    keyResponder_ = nullptr;

    // Everything scripts still hold (sprites, sounds, elements) is released
    // here, while the engine, the textures and the audio still exist.
    ScriptEngine::Instance().CloseState();

    renderContext_.reset();
    DestroyTextureCache();
    AudioManager* audio = AudioManager::Instance();
    audio->RemoveAll();
    audio->Close();

    // The engine's callbacks reach the application through this pointer;
    // the engine may outlive it when someone else still holds it.
    if (instance_ == this)
        instance_ = nullptr;
    if (engine_) {
        std::exchange(engine_, nullptr)->Release();
        // Others may keep the engine core for the rest of the process (the
        // texts store's string tables do): its window and device still close
        // with the application, never during the process's exit, when the
        // window system they need may already be gone.
        Engine_Impl* remaining = Engine_Impl::Instance();
        if (remaining && remaining->System_GetStateHwnd(ENGINE_HWND))
            remaining->System_Shutdown();
    }
    runLoop_.Reset();
}

Application* Application::Instance()
{
    return instance_;
}

// --- Start-up ---------------------------------------------------------------

bool Application::Init()
{
    ph::AutoreleasePool pool;

    const char* programFolderState = engine_->System_GetStateString(ENGINE_APPPATH);
    const ph::string programFolder = programFolderState ? programFolderState : "";
    ph::string basePath = programFolder;
    ph::ToForwardSlashes(basePath);
    ph::FileSystem::Instance()->SetBasePath(basePath);
    if (userDataFolder_.empty())
        userDataFolder_ = programFolder;
    ph::SetLogFileName(userDataFolder_ + kLogFileName);

    const platform::DisplayMode desktop = platform::GetDesktopMode();
    SetDesktopSize(desktop.width, desktop.height);

    CopyIniFile();
    ScriptEngine::Instance().DoFile(kPreinitScript);
    ConfigureEngine();

    // No settings file is given to the engine, so this is the default.
    const char* languageState = engine_->Ini_GetString("SYSTEM", "Language", "EN");
    const ph::string language = languageState ? languageState : "";

    renderContext_ = std::make_unique<pr::RenderContext>();
    if (!language.empty())
        LocalizationManager::Instance().SetLanguage(language);

    if (!ApplicationWin32::Init()) {
        ReportStartFailure("system initialization failed.", engine_);
        return false;
    }
    if (!CreateRenderer()) {
        ReportStartFailure("renderer creation failed.", engine_);
        return false;
    }
    PH_LOG(ph::kLogInfo) << "system initialization successful.";

    CreateTextureCache();
    OpenAudio();

    engine_->System_SetStateBool(ENGINE_HIDEMOUSE, cursorDisplayMode_ == kCursorSprite);
    engine_->Random_Seed(0);
    renderContext_->SetScale(scale_);
    ForceFullScreenIfNeeded();
    AttachMainConsole();
    UpdateKeyResponder();

    PH_LOG(ph::kLogInfo) << "Engine initialization complete.";
    return true;
}

void Application::CopyIniFile()
{
    // The bare name is looked up in the working folder; a copy already in
    // the data folder is never replaced. Nothing reads the copy later. The
    // copy is put in place only once complete: a kill or a full disk midway
    // leaves no copy, and the next start makes it again.
    std::string error;
    if (platform::CopyFileIfAbsent(iniFileName_, userDataFolder_ + iniFileName_, &error) ==
        platform::CopyOutcome::Failed) {
        PH_LOG(ph::kLogError) << "Settings file " << iniFileName_ << " not copied: " << error;
    }
}

void Application::ConfigureEngine()
{
    // The program's resources are the files beside it here: an icon file of
    // that integer resource name replaces the window system's default.
    if (iconResourceId_ != 0)
        engine_->System_SetStateString(ENGINE_ICON, ph::Format("#%d", iconResourceId_).c_str());
    engine_->System_SetStateInt(ENGINE_SCREENWIDTH, designWidth_);
    engine_->System_SetStateInt(ENGINE_SCREENHEIGHT, designHeight_);
    engine_->System_SetStateBool(ENGINE_WINDOWED, !fullScreenBeforeInit_);
    // All sound goes through the audio manager.
    engine_->System_SetStateBool(ENGINE_USESOUND, false);
    engine_->System_SetStateFunc(ENGINE_RENDERFUNC, &Application::EngineRenderFunc);
    engine_->System_SetStateFunc(ENGINE_FOCUSLOSTFUNC, &Application::EngineFocusLostFunc);
    engine_->System_SetStateFunc(ENGINE_FOCUSGAINFUNC, &Application::EngineFocusGainFunc);
    engine_->System_SetStateFunc(ENGINE_EXITFUNC, &Application::EngineExitFunc);
    engine_->System_SetStateFunc(ENGINE_AFTERTOGGLEFUNC, &Application::EngineAfterToggleFunc);
    engine_->System_SetStateFunc(ENGINE_BEFORETOGGLEFUNC, &Application::EngineBeforeToggleFunc);
    engine_->System_SetStateInt(ENGINE_FPS, ENGINE_FPS_VSYNC);
}

void Application::OpenAudio()
{
    if (AudioManager::Instance()->Open()) {
        PH_LOG(ph::kLogInfo) << "Audio device initialization successful.";
        return;
    }
    PH_LOG(ph::kLogError) << "Audio device initialization failed.";
    if (audioWarningShown_)
        DisplaySystemMessage(Text("WARNING"), Text("NO_SOUND_CARD"));
}

void Application::CreateTextureCache()
{
    // Loads the system font, so it comes after the renderer.
    textureCache_ = std::make_unique<pr::TextureCache>();
}

void Application::DestroyTextureCache()
{
    if (!textureCache_)
        return;
    textureCache_->Clear();
    textureCache_.reset();
}

void Application::DropTextureCache()
{
    if (pr::TextureCache* cache = pr::TextureCache::Instance())
        cache->ClearTextures();
}

Element* Application::GetMainConsole() const
{
    return &Console::GetMainConsole();
}

void Application::AttachMainConsole()
{
    Element* console = GetMainConsole();
    if (!console)
        return;
    Add(console);
    console->SetNextResponder(AsResponder());
}

void Application::UpdateKeyResponder()
{
    Element* console = GetMainConsole();
    if (console && console->IsVisible()) {
        keyResponder_ = console;
        console->SetNextResponder(AsResponder());
        return;
    }
    keyResponder_ = AsResponder();
}

ph::string Application::Text(const char* key) const
{
    return LocalizationManager::Instance().GetLocalizedString(key);
}

// --- Running ----------------------------------------------------------------

void Application::Run()
{
    if (Engine* engine = Engine_Create()) {
        engine->Random_Seed(0);
        engine->Release();
    }
    // Run holds its own reference on the loop while it runs.
    runLoop_->Run();
}

void Application::PerformExit()
{
    runLoop_->RequestStop();
}

ph::Vector<float> Application::ReadMousePosition() const
{
    float x = 0.0f;
    float y = 0.0f;
    engine_->Input_GetMousePos(&x, &y);
    if (IsScaling()) {
        // A zero scale (a zero-sized back buffer) leaves the axis as it is.
        if (scale_.x != 0.0f)
            x /= scale_.x;
        if (scale_.y != 0.0f)
            y /= scale_.y;
    }
    return ph::Vector<float>(x, y);
}

void Application::UpdateMousePosition()
{
    mousePosition_ = ReadMousePosition();
}

ph::Vector<float> GetMousePos()
{
    Application* application = Application::Instance();
    return application ? application->GetMousePosition() : ph::Vector<float>();
}

bool Application::UpdateHoveredElement(InputEvent* event)
{
    ElementHitTestPredicate test(mousePosition_.x, mousePosition_.y);
    // Kept alive through the handlers below, which may remove it.
    ph::Pointer<Element> found(FindTopmostElement(this, test));
    if (found == hovered_)
        return false;
    ph::Pointer<Element> old = hovered_;
    if (old)
        old->MouseExited(event);
    hovered_ = found;
    if (found)
        found->MouseEntered(event);
    return true;
}

void Application::RunLoopTick(RunLoop* loop, float dt)
{
    ph::AutoreleasePool pool;
    UpdateMousePosition();

    if (!IsTrackingMouse()) {
        Engine_InputEvent move{};
        move.type = ENGINE_INPUT_MOUSEMOVE;
        move.key = -1;
        move.chr = -1;
        move.x = mousePosition_.x;
        move.y = mousePosition_.y;
        // Already in design coordinates.
        InputEvent event(move, ph::Vector<float>(1.0f, 1.0f));
        UpdateHoveredElement(&event);
    }

    if (!update(dt) && loop)
        loop->RequestStop();

    lua_gc(ScriptEngine::Instance().GetState(), LUA_GCCOLLECT, 0);
}

bool Application::update(float dt)
{
    AudioManager::Instance()->Update(dt);
    UpdateChildren(dt);
    UpdateCursorAnimation(dt);
    return true;
}

void Application::RenderFrame()
{
    ph::AutoreleasePool pool;
    pr::RenderContext* context = renderContext_.get();
    // Device lost or a scene already open: this frame draws nothing.
    if (!context || !context->BeginFrame())
        return;
    const int frameStamp = context->GetFrameNumber();

    SortIfNeeded();
    BeginScreenScale(frameStamp);
    RenderChildren(frameStamp);
    if (cursor_ && (flags_ & kCursorVisible) && (flags_ & kWindowActive) &&
        engine_->Input_IsMouseOver())
        DrawCursor();
    EndScreenScale(frameStamp);
    context->EndFrame();
}

void Application::BeginScreenScale(int)
{
    if (IsScaling())
        engine_->Gfx_SetTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, scale_.x, scale_.y);
}

void Application::EndScreenScale(int)
{
    if (IsScaling())
        engine_->Gfx_SetTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// --- Input ------------------------------------------------------------------

void Application::HandleEvent(RunLoop*, InputEvent* event)
{
    ph::AutoreleasePool pool;
    if (IsTrackingMouse()) {
        HandleTrackingEvent(event);
        return;
    }
    RestoreAutohiddenCursor();

    // The hovered element stays alive through its own handlers.
    ph::Pointer<Element> hovered = hovered_;
    switch (event->GetType()) {
    case kInputLeftMouseDown:
        DispatchToResponders(hovered.Get(), event, &Responder::MouseDown);
        break;
    case kInputLeftMouseUp:
        DispatchToResponders(hovered.Get(), event, &Responder::MouseUp);
        break;
    case kInputRightMouseDown:
        DispatchToResponders(hovered.Get(), event, &Responder::RightMouseDown);
        break;
    case kInputRightMouseUp:
        DispatchToResponders(hovered.Get(), event, &Responder::RightMouseUp);
        break;
    case kInputMouseMove:
        UpdateMousePosition();
        if (!UpdateHoveredElement(event)) {
            hovered = hovered_;
            DispatchToResponders(hovered.Get(), event, &Responder::MouseMoved);
        }
        break;
    case kInputWheel:
        DispatchToResponders(hovered.Get(), event, &Responder::ScrollWheel);
        break;
    case kInputKeyDown:
        DispatchToResponders(keyResponder_, event, &Responder::KeyDown);
        break;
    case kInputKeyUp:
        DispatchToResponders(keyResponder_, event, &Responder::KeyUp);
        break;
    default:
        break;
    }
}

void Application::DispatchToResponders(Responder* first, InputEvent* event,
                                       ResponderOperation operation)
{
    Responder* responder = first ? first : AsResponder();
    while (responder) {
        // Read before the call: a handler that relinks itself does not
        // redirect this walk.
        Responder* next = responder->GetNextResponder();
        if ((responder->*operation)(event))
            return;
        responder = next;
    }
}

bool Application::KeyDown(InputEvent*)
{
    return true;
}

uint32_t Application::TrackMouse(MouseHandler* moveHandler, MouseHandler* endHandler,
                                  uint32_t* tracking)
{
    if (IsTrackingMouse())
        return 0;
    if (++tracking_ == 0)
        tracking_ = 1;
    const uint32_t started = tracking_;
    if (tracking)
        *tracking = started;
    trackedKey_ = ENGINE_KEY_LBUTTON;
    flags_ |= kTrackingMouse;
    trackingMoveHandler_ = moveHandler;
    trackingEndHandler_ = endHandler;
    if (ph::Pointer<MouseHandler> move = trackingMoveHandler_)
        move->Invoke(mousePosition_);
    return started;
}

void Application::HandleTrackingEvent(InputEvent* event)
{
    // Released outside the window: no button-up ever arrives.
    if (!engine_->Input_GetKeyState(trackedKey_)) {
        StopMouseTracking();
        return;
    }
    UpdateMousePosition();
    switch (event->GetType()) {
    case kInputLeftMouseUp:
        StopMouseTracking();
        break;
    case kInputMouseMove:
        if (ph::Pointer<MouseHandler> move = trackingMoveHandler_)
            move->Invoke(event->GetPosition());
        break;
    default:
        break;
    }
}

void Application::StopMouseTracking()
{
    if (!IsTrackingMouse() || endingTracking_)
        return;
    if (ph::Pointer<MouseHandler> end = trackingEndHandler_) {
        endingTracking_ = true;
        end->Invoke(mousePosition_);
        endingTracking_ = false;
    }
    flags_ &= ~kTrackingMouse;
    trackingMoveHandler_.Reset();
    trackingEndHandler_.Reset();
}

void Application::CancelMouseTracking(uint32_t tracking)
{
    if (!IsTrackingMouse(tracking))
        return;
    // A running handler holds its own reference; it returns into no
    // tracking.
    flags_ &= ~kTrackingMouse;
    trackingMoveHandler_.Reset();
    trackingEndHandler_.Reset();
}

// --- Focus and engine callbacks ---------------------------------------------

bool Application::OnFocusLost()
{
    flags_ &= ~kWindowActive;
    AudioManager::Instance()->SuspendAll();
    return false;
}

bool Application::OnFocusGained()
{
    // The player may have changed the desktop while away.
    const platform::DisplayMode desktop = platform::GetDesktopMode();
    SetDesktopSize(desktop.width, desktop.height);
    flags_ |= kWindowActive;
    AudioManager::Instance()->ResumeAll();
    return false;
}

bool Application::EngineRenderFunc()
{
    if (instance_)
        instance_->RenderFrame();
    return false;
}

bool Application::EngineFocusLostFunc()
{
    return instance_ ? instance_->OnFocusLost() : false;
}

bool Application::EngineFocusGainFunc()
{
    return instance_ ? instance_->OnFocusGained() : false;
}

bool Application::EngineExitFunc()
{
    return instance_ ? instance_->CanExit() : false;
}

bool Application::EngineAfterToggleFunc()
{
    if (instance_)
        instance_->SaveWindowedSetting();
    return false;
}

bool Application::EngineBeforeToggleFunc()
{
    return instance_ ? instance_->ReportCannotSwitchWindowed() : true;
}

} // namespace wf

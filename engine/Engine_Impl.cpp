/*
 * Keeps the single engine instance alive under a reference count, stores the settings that the
 * state setters and getters read and write, writes the log and the error text, and hands out the
 * timer values. Engine_Create makes the instance on the first call and counts every call. Release
 * takes away one count and, on the last one, shuts the window down, drops the resource packs and
 * deletes the instance. Many setters act differently before and after the graphics device or the
 * sound library exists: some values are accepted only beforehand, while others are stored and
 * applied to the running device at once.
 */
#include "engine/Engine_Impl.h"

#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/EventSource.h"
#include "platform/SystemServices.h"
#include "platform/TerminationSignals.h"

#include <cstdarg>
#include <cstdio>
#include <new>

// Null until Engine_Create succeeds, and null again after the last Release.
Engine_Impl* Engine_Impl::instance_ = nullptr;
int Engine_Impl::references_ = 0;

namespace {

// Titles longer than this many bytes are cut by CutText.
constexpr size_t kTitleLimit = 255;

// Cuts UTF-8 text to at most limit bytes without splitting a character.
std::string CutText(const char* text, size_t limit)
{
    std::string result(text);
    if (result.size() <= limit)
        return result;
    size_t end = limit;
    // UTF-8 continuation bytes have the top bits 10, so the loop walks back to the first byte of
    // the character at index limit and cuts before it. Example: with limit 255 and a three-byte
    // character at bytes 254 to 256, the loop stops at 254 and 254 bytes are kept.
    while (end > 0 && (static_cast<unsigned char>(result[end]) & 0xC0) == 0x80)
        --end;
    result.resize(end);
    return result;
}

} // namespace

Engine* Engine_Create()
{
    if (!Engine_Impl::instance_) {
        // nothrow makes a failed allocation return null instead of throwing, and the reference
        // count is then left unchanged.
        Engine_Impl::instance_ = new (std::nothrow) Engine_Impl();
        if (!Engine_Impl::instance_)
            return nullptr;
    }
    // Every successful call adds one reference, whether it made the instance or reused it.
    ++Engine_Impl::references_;
    return Engine_Impl::instance_;
}

Engine_Impl* Engine_Impl::Instance()
{
    return instance_;
}

// The default clock and event source are the system ones; ownProcedure_ only stores the reference
// to this engine.
Engine_Impl::Engine_Impl()
    : programFolder_(platform::ProgramFolder()), systemCursor_(platform::Cursor::Arrow()),
      ownProcedure_(*this), clock_(&platform::SystemClock()),
      events_(&platform::SystemEventSource())
{
    // From the first engine on, SIGTERM and SIGINT end the program even
    // while a start-up script is stuck.
    platform::InstallTerminationHandlers();
}

Engine_Impl::~Engine_Impl() = default;

void Engine_Impl::Release()
{
    // A Release with no references left is ignored; otherwise only the call that brings the count
    // to 0 tears the engine down.
    if (references_ <= 0 || --references_ > 0)
        return;
    // Shutdown runs only when a window was made or adopted.
    if (window_)
        System_Shutdown();
    Resource_RemoveAllPacks();
    // instance_ is cleared before the delete so that the next Engine_Create makes a fresh
    // instance; no member may be touched after delete this.
    instance_ = nullptr;
    delete this;
}

void Engine_Impl::System_SetPlatform(platform::Clock* clock, platform::EventSource* events)
{
    // Null puts back the system clock or event source, so clock_ and events_ are never null.
    clock_ = clock ? clock : &platform::SystemClock();
    events_ = events ? events : &platform::SystemEventSource();
}

const char* Engine_Impl::System_GetErrorMessage()
{
    // The pointer stays valid until the next System_PostError changes errorText_.
    return errorText_.c_str();
}

void Engine_Impl::System_Log(const char* format, ...)
{
    // With no log file set, or with a null format, nothing is written.
    if (logFile_.empty() || !format)
        return;
    // The file is opened for appending and closed again on every call, and each entry ends with a
    // newline.
    FILE* file = std::fopen(logFile_.c_str(), "a");
    if (!file)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

void Engine_Impl::System_PostError(const char* text)
{
    if (!text)
        text = "";
    // The text is data, never a format: a file name with a '%' in it must
    // not be read as a conversion.
    System_Log("%s", text);
    errorText_ = text;
}

bool Engine_Impl::System_Launch(const char* target)
{
    if (!target || !*target)
        return false;
    return platform::OpenWithDesktop(target);
}

void Engine_Impl::System_UpdatePowerStatus()
{
    powerStatus_ = platform::ReadPowerStatus();
}

void Engine_Impl::System_AdoptWindow(std::unique_ptr<platform::Window> window)
{
    window_ = std::move(window);
    // The assignment destroys any previous window. An icon that was set before a window existed is
    // applied now.
    if (window_ && hasIcon_)
        ApplyIcon();
}

void Engine_Impl::System_SetWindowPlacement(const platform::WindowRect& windowed,
                                            const platform::WindowRect& fullScreen)
{
    windowedRect_ = windowed;
    fullScreenRect_ = fullScreen;
}

void Engine_Impl::ApplyIcon()
{
    // A missing or unreadable icon leaves the window system's default.
    window_->SetIconFromFile(Resource_MakePath(iconName_.c_str()));
}

// --- States -----------------------------------------------------------------

void Engine_Impl::System_SetStateBool(Engine_BoolState state, bool value)
{
    switch (state) {
    case ENGINE_WINDOWED:
        // The mode cannot change while a scene is open or while the engine sits inside a parent
        // window.
        if (Gfx_IsSceneOpen() || parentWindow_)
            return;
        // Without a device, or when the value is unchanged, only the flag is stored; a real change
        // with a device goes to Gfx_SwitchWindowed.
        if (!Gfx_HasDevice() || windowed_ == value) {
            windowed_ = value;
            return;
        }
        Gfx_SwitchWindowed(value);
        return;
    case ENGINE_ZBUFFER:
        // The depth-buffer choice is accepted only before the device is made.
        if (!Gfx_HasDevice())
            zBuffer_ = value;
        return;
    case ENGINE_TEXTUREFILTER:
        textureFilter_ = value;
        if (Gfx_HasDevice())
            Gfx_ApplyTextureFilter();
        return;
    case ENGINE_USESOUND:
        if (useSound_ == value)
            return;
        useSound_ = value;
        // Sound is started or stopped at once only when a window exists; without one, only the
        // flag changes.
        if (window_) {
            if (value)
                Sound_Init();
            else
                Sound_Done();
        }
        return;
    case ENGINE_DONTSUSPEND:
        dontSuspend_ = value;
        return;
    case ENGINE_HIDEMOUSE:
        hideMouse_ = value;
        return;
    case ENGINE_TEXTURECLAMP:
        textureClamp_ = value;
        if (Gfx_HasDevice())
            Gfx_ApplyTextureClamp();
        return;
    case ENGINE_ADAPTIVEDELAY:
        adaptiveDelay_ = value;
        // Turning the adaptive delay off also drops any delay it had added.
        if (!value)
            extraDelay_ = 0;
        return;
    default:
        return;
    }
}

bool Engine_Impl::System_GetStateBool(Engine_BoolState state)
{
    switch (state) {
    case ENGINE_WINDOWED: return windowed_;
    case ENGINE_ZBUFFER: return zBuffer_;
    case ENGINE_TEXTUREFILTER: return textureFilter_;
    case ENGINE_USESOUND: return useSound_;
    case ENGINE_DONTSUSPEND: return dontSuspend_;
    case ENGINE_HIDEMOUSE: return hideMouse_;
    case ENGINE_TEXTURECLAMP: return textureClamp_;
    // The adaptive delay is write-only: it reads false whatever was set.
    default: return false;
    }
}

void Engine_Impl::System_SetStateFunc(Engine_FuncState state, Engine_Callback value)
{
    switch (state) {
    case ENGINE_FRAMEFUNC: frameFunc_ = value; return;
    case ENGINE_RENDERFUNC: renderFunc_ = value; return;
    case ENGINE_FOCUSLOSTFUNC: focusLostFunc_ = value; return;
    case ENGINE_FOCUSGAINFUNC: focusGainFunc_ = value; return;
    case ENGINE_GFXRESTOREFUNC: gfxRestoreFunc_ = value; return;
    case ENGINE_EXITFUNC: exitFunc_ = value; return;
    case ENGINE_AFTERTOGGLEFUNC: afterToggleFunc_ = value; return;
    case ENGINE_BEFORETOGGLEFUNC: beforeToggleFunc_ = value; return;
    default: return;
    }
}

Engine_Callback Engine_Impl::System_GetStateFunc(Engine_FuncState state)
{
    switch (state) {
    case ENGINE_FRAMEFUNC: return frameFunc_;
    case ENGINE_RENDERFUNC: return renderFunc_;
    case ENGINE_FOCUSLOSTFUNC: return focusLostFunc_;
    case ENGINE_FOCUSGAINFUNC: return focusGainFunc_;
    case ENGINE_EXITFUNC: return exitFunc_;
    // The restore and toggle callbacks cannot be read back.
    default: return nullptr;
    }
}

void Engine_Impl::System_SetStateHwnd(Engine_HwndState state, platform::Window* value)
{
    // A parent can be set only before the engine has its window, and ENGINE_HWND itself cannot be
    // set.
    if (state == ENGINE_HWNDPARENT && !window_)
        parentWindow_ = value;
}

platform::Window* Engine_Impl::System_GetStateHwnd(Engine_HwndState state)
{
    switch (state) {
    case ENGINE_HWND: return window_.get();
    case ENGINE_HWNDPARENT: return parentWindow_;
    default: return nullptr;
    }
}

void Engine_Impl::System_SetStateInt(Engine_IntState state, int32_t value)
{
    switch (state) {
    case ENGINE_SCREENWIDTH:
        // Screen width, height and depth are accepted only while no device exists; later values
        // are ignored.
        if (!Gfx_HasDevice())
            screenWidth_ = value;
        return;
    case ENGINE_SCREENHEIGHT:
        if (!Gfx_HasDevice())
            screenHeight_ = value;
        return;
    case ENGINE_SCREENBPP:
        if (!Gfx_HasDevice())
            screenBpp_ = value;
        return;
    case ENGINE_SAMPLERATE:
        // The sample rate can change only while the sound library is not loaded.
        if (!Sound_IsLoaded())
            sampleRate_ = value;
        return;
    case ENGINE_FXVOLUME:
        fxVolume_ = value;
        Sound_ApplyVolume(state);
        return;
    case ENGINE_MUSVOLUME:
        musicVolume_ = value;
        Sound_ApplyVolume(state);
        return;
    case ENGINE_STREAMVOLUME:
        streamVolume_ = value;
        Sound_ApplyVolume(state);
        return;
    case ENGINE_FPS:
        if (Gfx_IsSceneOpen())
            return;
        // The presentation is switched only when the value crosses between negative and
        // zero-or-positive; a change within one side only alters the step.
        if (Gfx_HasDevice() && (value < 0) != (framesPerSecondState_ < 0))
            Gfx_SwitchPresentation(value);
        framesPerSecondState_ = value;
        // The fixed step is in whole milliseconds: 60 gives 1000 / 60 = 16, 1500 gives 0, and 0 or
        // a negative value gives 0.
        fixedDelta_ = value >= 1 ? static_cast<uint32_t>(1000 / value) : 0;
        return;
    default:
        return;
    }
}

int32_t Engine_Impl::System_GetStateInt(Engine_IntState state)
{
    switch (state) {
    case ENGINE_SCREENWIDTH: return screenWidth_;
    case ENGINE_SCREENHEIGHT: return screenHeight_;
    case ENGINE_SCREENBPP: return screenBpp_;
    case ENGINE_SAMPLERATE: return sampleRate_;
    case ENGINE_FXVOLUME: return fxVolume_;
    case ENGINE_MUSVOLUME: return musicVolume_;
    case ENGINE_STREAMVOLUME: return streamVolume_;
    case ENGINE_FPS: return framesPerSecondState_;
    // powerStatus_ holds -2 until System_UpdatePowerStatus reads the platform's status.
    case ENGINE_POWERSTATUS: return powerStatus_;
    default: return 0;
    }
}

void Engine_Impl::System_SetStateString(Engine_StringState state, const char* value)
{
    switch (state) {
    case ENGINE_ICON:
        // Kept as a copy: the caller's text may not outlive the engine.
        hasIcon_ = value != nullptr;
        // Null clears the stored icon; the window's icon is changed only when a name is set and a
        // window exists.
        iconName_ = value ? value : "";
        if (window_ && hasIcon_)
            ApplyIcon();
        return;
    case ENGINE_TITLE:
        if (!value)
            return;
        // Null is ignored, and longer titles are cut to kTitleLimit bytes without splitting a
        // UTF-8 character.
        title_ = CutText(value, kTitleLimit);
        if (window_)
            window_->SetTitle(title_);
        return;
    case ENGINE_INIFILE:
        // A set ini name is resolved through Resource_MakePath, and null clears it.
        iniFile_ = value ? Resource_MakePath(value) : "";
        return;
    case ENGINE_LOGFILE: {
        if (!value) {
            logFile_.clear();
            return;
        }
        const std::string path = Resource_MakePath(value);
        // A new log starts empty; a log that cannot be written is dropped.
        if (FILE* file = std::fopen(path.c_str(), "w")) {
            std::fclose(file);
            logFile_ = path;
        } else {
            logFile_.clear();
        }
        return;
    }
    case ENGINE_APPPATH:
        // The program folder is taken as given, not passed through Resource_MakePath.
        if (value)
            programFolder_ = value;
        return;
    default:
        return;
    }
}

const char* Engine_Impl::System_GetStateString(Engine_StringState state)
{
    switch (state) {
    case ENGINE_ICON: return hasIcon_ ? iconName_.c_str() : nullptr;
    case ENGINE_TITLE: return title_.c_str();
    // For the ini file, the log file and the program folder, an empty string reads back as null;
    // the title is always returned.
    case ENGINE_INIFILE: return iniFile_.empty() ? nullptr : iniFile_.c_str();
    case ENGINE_LOGFILE: return logFile_.empty() ? nullptr : logFile_.c_str();
    case ENGINE_APPPATH: return programFolder_.empty() ? nullptr : programFolder_.c_str();
    default: return nullptr;
    }
}

// --- Timer ------------------------------------------------------------------

float Engine_Impl::Timer_GetTime()
{
    // The timer getters only return stored values; nothing is measured here.
    return time_;
}

float Engine_Impl::Timer_GetDelta()
{
    return delta_;
}

int32_t Engine_Impl::Timer_GetFPS()
{
    return fps_;
}

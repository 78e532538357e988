/*
 * Implements the desktop side of the application on top of the engine. Init logs the start lines,
 * places and creates a hidden window, hands it to the engine, and then starts input and graphics.
 * The other methods serve scripts: the player's data folder, the renderer, screensaver and
 * wallpaper values in a desktop settings file, running programs, and copying files. Programs and
 * copied files are resolved below the program's folder, and paths that ToContentPath rejects are
 * refused. The static instance_ points at the most recently constructed object until that object
 * is destroyed.
 */
#include "framework/ApplicationWin32.h"

#include "engine/Engine_Impl.h"
#include "foundation/Log.h"
#include "framework/ContentPath.h"
#include "platform/DesktopSettings.h"
#include "platform/DesktopWallpaper.h"
#include "platform/Display.h"
#include "platform/Process.h"
#include "platform/SystemServices.h"
#include "platform/UserFolders.h"
#include "platform/Window.h"
#include "render/EngineRenderer.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace wf {
namespace {

// The desktop values, under the names the desktop's own settings use.
constexpr const char* kDesktopSettingsFile = "desktop-settings.cfg";
// These names are keys in the settings file at GetDesktopSettingsPath.
constexpr const char* kScreensaverValue = "SCRNSAVE.EXE";
constexpr const char* kScreensaverActiveValue = "ScreenSaveActive";
constexpr const char* kWallpaperStyleValue = "WallpaperStyle";
constexpr const char* kTileWallpaperValue = "TileWallpaper";

void LogStartLines(const ph::string& name, const ph::string& version)
{
    PH_LOG(ph::kLogInfo) << "Application: " << name << " " << version;
    PH_LOG(ph::kLogInfo) << "System starting";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this local struct instead of the shared buffer that localtime returns.
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900; for example, tm_mon 0
    // prints as month 1.
    PH_LOG(ph::kLogInfo) << ph::Format("Date: %02d.%02d.%d, %02d:%02d:%02d", local.tm_mday,
                                       local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                                       local.tm_min, local.tm_sec);
    // The OS and memory lines are only gathered when the log verbosity includes info.
    if (ph::GetLogVerbosity() >= ph::kLogInfo) {
        const platform::SystemDescription system = platform::DescribeSystem();
        PH_LOG(ph::kLogInfo) << "OS: " << system.osName << " " << system.osRelease;
        PH_LOG(ph::kLogInfo) << "Memory: " << system.totalMemoryKiB << "K total, "
                             << system.freeMemoryKiB << "K free";
    }
}

} // namespace

ApplicationWin32* ApplicationWin32::instance_ = nullptr;

ApplicationWin32::ApplicationWin32()
    : programPath_(platform::ProgramPath()), keyboardHeld_(true), procedure_(*this)
{
    // The last constructed instance wins; the destructor clears the pointer only if it still
    // points here.
    instance_ = this;
}

ApplicationWin32::~ApplicationWin32()
{
    if (instance_ == this)
        instance_ = nullptr;
    keyboardHeld_ = false;
    // The engine may keep the window a little longer; it must not reach
    // this object's procedure, nor keep the keyboard.
    platform::Window* window = GetWindowHandle();
    // The window is detached only while it still uses this object's procedure, so a procedure
    // installed elsewhere is left alone.
    if (window && window->GetProcedure() == &procedure_) {
        window->SetProcedure(nullptr);
        window->SetKeyboardGrabInFullScreen(false);
    }
}

ApplicationWin32* ApplicationWin32::Instance()
{
    return instance_;
}

bool ApplicationWin32::Init()
{
    LogStartLines(name_, version_);
    Engine_Impl* engine = Engine_Impl::Instance();
    if (!engine) {
        PH_LOG(ph::kLogInfo) << "Can't create window";
        return false;
    }

    // Placement: the windowed client area centred on the screen together
    // with its frame; full screen covers the desktop.
    const int32_t width = engine->System_GetStateInt(ENGINE_SCREENWIDTH);
    const int32_t height = engine->System_GetStateInt(ENGINE_SCREENHEIGHT);
    const platform::DisplayMode screen = platform::GetDesktopMode();
    const platform::WindowFrame frame = platform::GetWindowFrame();
    const int outerWidth = width + 2 * frame.borderWidth;
    const int outerHeight = height + frame.captionHeight + 2 * frame.borderHeight;
    // Example: an 800x600 client with 4-pixel borders and a 20-pixel caption on a 1920x1080 screen
    // has an outer size of 808x628. The client then starts at x = (1920-808)/2+4 = 560 and y =
    // (1080-628)/2+20+4 = 250.
    platform::WindowRect windowed{(screen.width - outerWidth) / 2 + frame.borderWidth,
                                  (screen.height - outerHeight) / 2 + frame.captionHeight +
                                      frame.borderHeight,
                                  width, height};
    const platform::WindowRect fullScreen{0, 0, desktopWidth_, desktopHeight_};
    // With a parent window the client goes to the parent's origin instead of being centred.
    if (engine->System_GetStateHwnd(ENGINE_HWNDPARENT))
        windowed = {0, 0, width, height};
    engine->System_SetWindowPlacement(windowed, fullScreen);

    platform::WindowSettings settings;
    settings.title = GetTitle();
    settings.x = windowed.x;
    settings.y = windowed.y;
    settings.width = width;
    settings.height = height;
    settings.fullScreen = !engine->System_GetStateBool(ENGINE_WINDOWED);
    // The window is created hidden and painted black before Show, so it first appears black.
    settings.visible = false;
    settings.grabKeyboardInFullScreen = keyboardHeld_;
    settings.procedure = &procedure_;
    std::string error;
    // On failure, error receives the reason.
    std::unique_ptr<platform::Window> window = platform::Window::Create(settings, &error);
    if (!window) {
        PH_LOG(ph::kLogInfo) << "Can't create window";
        // Kept as the engine's error text: the application reports why its
        // start failed.
        engine->System_PostError(("Can't create window: " + error).c_str());
        return false;
    }
    PaintWindowBlack(window.get());
    window->Show();
    // From here on the engine owns the window, and the window is reached through
    // System_GetStateHwnd.
    engine->System_AdoptWindow(std::move(window));

    engine->Random_Seed(0);
    engine->System_UpdatePowerStatus();
    engine->Input_Init();
    // When graphics fail, the engine shuts down and Init returns false; by then the engine already
    // holds the window.
    if (!engine->Gfx_Init()) {
        engine->System_Shutdown();
        return false;
    }
    // The engine's window is painted black again after graphics start.
    PaintWindowBlack(engine->System_GetStateHwnd(ENGINE_HWND));
    engine->System_ResetClock();
    return true;
}

platform::Window* ApplicationWin32::GetWindowHandle()
{
    Engine_Impl* engine = Engine_Impl::Instance();
    return engine ? engine->System_GetStateHwnd(ENGINE_HWND) : nullptr;
}

void ApplicationWin32::OpenWithShell(const ph::string& target)
{
    platform::OpenWithDesktop(target);
}

void ApplicationWin32::UpdateTitle()
{
    if (platform::Window* window = GetWindowHandle())
        window->SetTitle(GetTitle());
}

void ApplicationWin32::SetUserDataFolder(const ph::string& company, const ph::string& name)
{
    // An empty name falls back to the application name, and colons become spaces; for example,
    // "Game: Part 2" becomes "Game  Part 2".
    ph::string folderName = name.empty() ? name_ : name;
    std::replace(folderName.begin(), folderName.end(), ':', ' ');

    const ph::string base = platform::UserDataHome();
    // With no base folder, or one that cannot be made, userDataFolder_ keeps its earlier value.
    if (base.empty() || !platform::CreateFolders(base))
        return;
    ph::string folder = base + "/" + company + "/";
    // The company folder and then the game folder are made in turn, and the result is recorded
    // with a trailing '/'.
    platform::CreateFolders(folder);
    folder += folderName + "/";
    platform::CreateFolders(folder);
    userDataFolder_ = folder;
}

bool ApplicationWin32::CreateRenderer()
{
    pr::Renderer* renderer = new pr::EngineRenderer();
    renderer_ = renderer;
    renderer->Release(); // the field holds the only reference
    return true;
}

ph::string ApplicationWin32::GetProgramFolder() const
{
    // Keeps everything up to and including the last '/'; for example, "/opt/game/run" gives
    // "/opt/game/". A path without '/' gives an empty string.
    const size_t slash = programPath_.rfind('/');
    return slash == ph::string::npos ? ph::string() : programPath_.substr(0, slash + 1);
}

ph::string ApplicationWin32::GetDesktopSettingsPath() const
{
    // Falls back to the program folder while no data folder is set.
    return (userDataFolder_.empty() ? GetProgramFolder() : userDataFolder_) +
           kDesktopSettingsFile;
}

void ApplicationWin32::setAsScreensaver(bool on)
{
    platform::DesktopSettings settings(GetDesktopSettingsPath());
    if (!on) {
        // Unregistering removes only the program value; the active value stays as it was.
        settings.RemoveValue(kScreensaverValue);
        return;
    }
    // The screensaver program is installed beside the game under the game's
    // file name with the extension "scr". Only the file name's own extension
    // is replaced: a dot in a folder name is not one.
    const ph::string folder = GetProgramFolder();
    // For example, "/opt/my.game/run.bin" gives the folder "/opt/my.game/" and the file name
    // "run", so the saver is "/opt/my.game/run.scr". A name with no dot, or with only a leading
    // dot, is kept whole.
    ph::string fileName = programPath_.substr(folder.size());
    const size_t dot = fileName.rfind('.');
    if (dot != ph::string::npos && dot > 0)
        fileName.resize(dot);
    const ph::string saver = folder + fileName + ".scr";
    std::error_code error;
    // The error_code overload does not throw; a filesystem error counts as no program.
    if (!std::filesystem::is_regular_file(saver, error)) {
        PH_LOG(ph::kLogWarning) << "setAsScreensaver: no screensaver program at " << saver;
        return;
    }
    // Both values are written only once the program file exists.
    settings.SetValue(kScreensaverValue, saver);
    settings.SetValue(kScreensaverActiveValue, "1");
}

void ApplicationWin32::setWallpaper(const ph::string& relativePath)
{
    platform::DesktopSettings settings(GetDesktopSettingsPath());
    // Stretched and not tiled; these values are written before the wallpaper is set.
    settings.SetValue(kWallpaperStyleValue, "2"); // stretched
    settings.SetValue(kTileWallpaperValue, "0");
    // The script's path is converted to forward slashes before it is joined to the program folder.
    ph::string path = relativePath;
    ph::ToForwardSlashes(path);
    platform::SetDesktopWallpaper(GetProgramFolder() + path);
}

void ApplicationWin32::runProcess(const ph::string& program, const ph::string& arguments)
{
    ph::string contentPath;
    // The request is refused when ToContentPath rejects the path or the path has no file name.
    if (!ToContentPath(program, contentPath) || ContentFileName(contentPath).empty()) {
        PH_LOG(ph::kLogError) << "runProcess: refused \"" << program
                              << "\": the program must lie below the game's folder";
        return;
    }
    Engine_Impl* engine = Engine_Impl::Instance();
    // Full screen is left for the run and restored afterwards. With no engine the game counts as
    // windowed and nothing is switched.
    const bool wasWindowed = !engine || engine->System_GetStateBool(ENGINE_WINDOWED);
    if (!wasWindowed)
        engine->System_SetStateBool(ENGINE_WINDOWED, true);
    platform::Window* window = GetWindowHandle();
    if (window)
        window->Minimise();

    const ph::string path = GetProgramFolder() + contentPath;
    // Blocks until the program ends. A negative result means it could not start, and the window is
    // restored in either case.
    if (platform::RunProgramAndWait(path, platform::SplitCommandLine(arguments)) < 0) {
        PH_LOG(ph::kLogWarning) << "runProcess: could not start " << path;
    }

    if (window)
        window->Restore();
    if (!wasWindowed)
        engine->System_SetStateBool(ENGINE_WINDOWED, false);
}

bool ApplicationWin32::CopyToFolder(const ph::string& folder, const ph::string& relativePath,
                                    bool failIfExists, const char* service)
{
    // An empty folder means the platform found none, and the call fails at once.
    if (folder.empty())
        return false;
    ph::string contentPath;
    if (!ToContentPath(relativePath, contentPath)) {
        PH_LOG(ph::kLogError) << service << ": refused \"" << relativePath
                              << "\": the file must lie below the game's folder";
        return false;
    }
    const ph::string fileName = ContentFileName(contentPath);
    // A path with no file name is refused.
    if (fileName.empty())
        return false;
    std::error_code error;
    const ph::string source = GetProgramFolder() + contentPath;
    if (!std::filesystem::is_regular_file(source, error))
        return false;
    // Without failIfExists an existing file is overwritten. With failIfExists, or on any error,
    // the result is false and no exception is thrown.
    return std::filesystem::copy_file(source, folder + "/" + fileName,
                                      failIfExists
                                          ? std::filesystem::copy_options::none
                                          : std::filesystem::copy_options::overwrite_existing,
                                      error);
}

bool ApplicationWin32::saveToDesktop(const ph::string& relativePath, bool failIfExists)
{
    return CopyToFolder(platform::UserDesktopFolder(), relativePath, failIfExists,
                        "saveToDesktop");
}

bool ApplicationWin32::saveToDocuments(const ph::string& relativePath, bool failIfExists)
{
    return CopyToFolder(platform::UserDocumentsFolder(), relativePath, failIfExists,
                        "saveToDocuments");
}

ph::string ApplicationWin32::getSavePathToDocuments(const ph::string& relativePath)
{
    const ph::string documents = platform::UserDocumentsFolder();
    ph::string path = relativePath;
    ph::ToForwardSlashes(path);
    // Only the file name is kept; for example, "data/img/a.png" maps to documents + "/a.png".
    const ph::string fileName = ContentFileName(path);
    if (documents.empty() || fileName.empty())
        return ph::string();
    return documents + "/" + fileName;
}

ph::string ApplicationWin32::getContentSavePath()
{
    return platform::UserDocumentsFolder();
}

} // namespace wf

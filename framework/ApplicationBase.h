#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "foundation/Vector.h"

#include <cstdint>

namespace platform {
class Window;
} // namespace platform

namespace pr {
class Renderer;
} // namespace pr

namespace wf {

// The platform-neutral half of the application object: its name and version
// (the window title), the design and desktop sizes, the screen scale, the
// player's data folder, and the desktop services scripts call. The
// application class derives from ApplicationWin32, which derives from this.
class ApplicationBase {
public:
    ApplicationBase();
    virtual ~ApplicationBase();
    ApplicationBase(const ApplicationBase&) = delete;
    ApplicationBase& operator=(const ApplicationBase&) = delete;

    // Creates the window and starts the engine's input and graphics.
    virtual bool Init() = 0;
    // The engine window, or null before Init and after the engine shut down.
    virtual platform::Window* GetWindowHandle() = 0;
    // Opens a file or an address with the desktop's preferred program.
    virtual void OpenWithShell(const ph::string& target) = 0;
    // Registers (or with false unregisters) the game's screensaver program.
    virtual void setAsScreensaver(bool on) = 0;
    // Makes an image below the program's folder the desktop background.
    virtual void setWallpaper(const ph::string& relativePath) = 0;
    // Asked when the player closes the window; true lets it close.
    virtual bool CanExit();
    // Runs a program below the program's folder and waits until it ends.
    virtual void runProcess(const ph::string& program, const ph::string& arguments) = 0;
    // Copies a file below the program's folder to the desktop or the
    // documents folder under its own name; true when copied.
    virtual bool saveToDesktop(const ph::string& relativePath, bool failIfExists) = 0;
    virtual bool saveToDocuments(const ph::string& relativePath, bool failIfExists) = 0;
    // Where saveToDocuments puts the file; empty when it cannot.
    virtual ph::string getSavePathToDocuments(const ph::string& relativePath) = 0;
    // The documents folder, or empty.
    virtual ph::string getContentSavePath() = 0;
    // Shows name + " " + version as the title (here: the engine's title
    // state).
    virtual void UpdateTitle();
    // Names and creates the player's data folder.
    virtual void SetUserDataFolder(const ph::string& company, const ph::string& name) = 0;
    // The render layer's renderer on the engine's device.
    virtual bool CreateRenderer() = 0;

    // Stores the name and updates the title, only when it changes.
    void SetName(const ph::string& name);
    const ph::string& GetName() const { return name_; }
    void SetVersion(const ph::string& version) { version_ = version; }
    const ph::string& GetVersion() const { return version_; }

    // Absolute, with a trailing '/'; empty until SetUserDataFolder found one.
    const ph::string& GetUserDataFolder() const { return userDataFolder_; }

    // The renderer CreateRenderer made, or null.
    pr::Renderer* GetRenderer() const { return renderer_.Get(); }

    ph::Vector<float> GetScale() const { return scale_; }
    void SetScale(const ph::Vector<float>& scale) { scale_ = scale; }
    int32_t GetDesignWidth() const { return designWidth_; }
    int32_t GetDesignHeight() const { return designHeight_; }
    void SetDesignSize(int32_t width, int32_t height);
    int32_t GetDesktopWidth() const { return desktopWidth_; }
    int32_t GetDesktopHeight() const { return desktopHeight_; }
    void SetDesktopSize(int32_t width, int32_t height);

protected:
    // The window title: name + " " + version.
    ph::string GetTitle() const;

    ph::Vector<float> scale_{1.0f, 1.0f};
    int32_t designWidth_ = 800;
    int32_t designHeight_ = 600;
    // Not used by this layer; bit 0 of the flags word is the application's
    // scaling flag.
    int32_t reservedWord_ = 0;
    uint32_t flagsWord_ = 0;
    ph::string name_ = "Application";
    ph::string version_;
    ph::string userDataFolder_;
    // The screen size, filled by the application before Init; the size of
    // the full-screen window.
    int32_t desktopWidth_ = 0;
    int32_t desktopHeight_ = 0;
    ph::Pointer<pr::Renderer> renderer_;
};

} // namespace wf

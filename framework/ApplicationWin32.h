#pragma once

#include "framework/ApplicationBase.h"
#include "framework/ApplicationWindowProcedure.h"

namespace wf {

// The desktop half of the application object: creates the engine window with
// this layer's window procedure, starts the engine's input and graphics,
// names the player's data folder and offers the desktop services. While the
// game is full screen its window holds the keyboard, so that the desktop's
// own keys do not throw the player out of the game.
//
// Exactly one instance exists at a time (Instance). The engine must exist
// before Init; its window outlives this object when the engine is released
// later, so the destructor detaches the window procedure.
class ApplicationWin32 : public ApplicationBase {
public:
    ApplicationWin32();
    ~ApplicationWin32() override;

    // The live instance, or null.
    static ApplicationWin32* Instance();

    bool Init() override;
    platform::Window* GetWindowHandle() override;
    void OpenWithShell(const ph::string& target) override;
    void setAsScreensaver(bool on) override;
    void setWallpaper(const ph::string& relativePath) override;
    void runProcess(const ph::string& program, const ph::string& arguments) override;
    bool saveToDesktop(const ph::string& relativePath, bool failIfExists) override;
    bool saveToDocuments(const ph::string& relativePath, bool failIfExists) override;
    ph::string getSavePathToDocuments(const ph::string& relativePath) override;
    ph::string getContentSavePath() override;
    void UpdateTitle() override;
    void SetUserDataFolder(const ph::string& company, const ph::string& name) override;
    bool CreateRenderer() override;

    // The file that keeps the desktop values the services record: in the
    // user data folder, or in the program's folder while there is none.
    ph::string GetDesktopSettingsPath() const;

protected:
    // The program file the services work from (its folder holds the files
    // they copy and run, and the screensaver beside it). The running program
    // unless a test points it elsewhere.
    void SetProgramPath(const ph::string& path) { programPath_ = path; }
    // With a trailing '/'.
    ph::string GetProgramFolder() const;

private:
    bool CopyToFolder(const ph::string& folder, const ph::string& relativePath,
                      bool failIfExists, const char* service);

    static ApplicationWin32* instance_;

    ph::string programPath_;
    bool keyboardHeld_ = false; // the full-screen keyboard grab is wanted
    ApplicationWindowProcedure procedure_;
};

} // namespace wf

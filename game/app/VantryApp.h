#pragma once

#include "foundation/String.h"
#include "game/app/GFApp.h"
#include "game/app/ProgramVariant.h"

#include <cstdint>

namespace wf {
class SpriteElement;
} // namespace wf

namespace gf {
class Screen;
} // namespace gf

// The game's application. It names the player's data folder, sets the design
// size (1024 x 768), creates the main screen stack, starts the game's
// scripts (data/scripts/main.lua, then "StartApplication") and calls
// "ApplicationWillExit" on the way out; key presses nobody took go to the
// script function "onKeyDown", and messages appear in the scripts' message
// box screen once the scripts run.
class VantryApp : public gf::GFApp {
public:
    explicit VantryApp(ProgramVariant variant = ProgramVariant::kGame);
    // Releases the main screen stack (its screens leave), then calls
    // "ApplicationWillExit" when the scripts had started, then ends the
    // running GUI effects (while the scripts and the renderer still exist).
    ~VantryApp() override;

    // The framework start-up, then the game's scripts. False only when the
    // framework start-up failed; a failing main.lua leaves the game running
    // without its scripts.
    bool Init() override;
    // The framework's frame update, then the running GUI effects.
    bool update(float dt) override;
    // "onKeyDown"(application, key); always taken.
    bool KeyDown(wf::InputEvent* event) override;
    // Before the scripts started: the system box. Afterwards the screen the
    // script function "MessageBoxScreen" builds, pushed over the others with
    // the caption in "lblTitle" and the text in "lblText".
    void ShowSystemMessage(const ph::string& caption, const ph::string& text) override;

    wf::SpriteElement* getSecondSprite() const { return secondSprite_; }
    // The first screen of the main stack, from the bottom, that the script
    // function "isGameScreen" calls a game screen; null when none.
    gf::Screen* getGameScreen() const;

    bool HaveScriptsStarted() const { return (gameFlags_ & kScriptsStarted) != 0; }
    ProgramVariant GetVariant() const { return variant_; }

private:
    enum : uint32_t {
        kScriptsStarted = 0x1,
    };

    void StartScripts();
    void PushMessageBox(const ph::string& caption, const ph::string& text);

    // Never set in this program; kept for scripts that ask.
    wf::SpriteElement* secondSprite_ = nullptr;
    uint32_t gameFlags_ = 0;
    ProgramVariant variant_;
};

// The process-wide application as the game's, or null.
VantryApp* GetVantryApp();

/*
 * Builds the game's application on GFApp. The constructor sets the design size and hands a new
 * screen stack to the base. Init sets the data folder and the screensaver's settings before the
 * framework start-up, then runs main.lua and "StartApplication" and names the window from the
 * localized title. A flag set only after main.lua succeeds decides whether messages use the
 * scripts' message box and whether "ApplicationWillExit" is called on the way out. The GUI effects
 * manager advances after each frame update and is emptied when the application goes.
 */
#include "game/app/VantryApp.h"

#include "engine/Engine_Impl.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngineCalls.h"
#include "framework/InputEvent.h"
#include "framework/SystemMessage.h"
#include "framework/widgets/TextField.h"
#include "game/effects/CGUIEffectsManager.h"
#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"
#include "game/script/ScriptAdoption.h"
#include "game/script/ScriptCallbackError.h"
#include "game/script/ScriptCast.h"
#include "game/widgets/SimpleLabel.h"
#include "render/LocalizationManager.h"

#include <lua.hpp>
#include <luabind/detail/call_function.hpp>
#include <luabind/error.hpp>
#include <luabind/object.hpp>

#include <stdexcept>

namespace {

const char* const kCompany = "Tarnwick";
const char* const kGameName = "Vellmoor - Quillhaven CE";
const char* const kMainScript = "data/scripts/main.lua";
const char* const kScreensaverIniFile = "app_scr.ini";

void SetGlobalBool(const char* name, bool value)
{
    lua_State* state = wf::ScriptEngine::Instance().GetState();
    lua_pushboolean(state, value ? 1 : 0);
    lua_setglobal(state, name);
}

// The label of that name below the screen, if it is one.
SimpleLabel* FindLabel(gf::Screen* screen, const char* name)
{
    return dynamic_cast<SimpleLabel*>(screen->GetChildByName(name, true));
}

} // namespace

VantryApp::VantryApp(ProgramVariant variant) : variant_(variant)
{
    SetDesignSize(1024, 768);
    gf::ScreenStack* stack = new gf::ScreenStack(this);
    SetMainScreenStack(stack);
    // The stack's ph::Pointer field now holds it; Release drops the reference that new gave,
    // leaving the field as its owner.
    stack->Release();
}

VantryApp::~VantryApp()
{
    // Collects whatever the screens and scripts autorelease while leaving; it is drained when the
    // destructor ends.
    ph::AutoreleasePool pool;
    // The screens leave (their "onLeave" runs) before the scripts hear that
    // the application exits.
    ReleaseMainScreenStack();
    if (HaveScriptsStarted())
        wf::ScriptEngine::Instance().CallFunction("ApplicationWillExit", this);
    // InstanceIfCreated, not Instance, so exiting never creates a manager just to empty it.
    if (CGUIEffectsManager* effects = CGUIEffectsManager::InstanceIfCreated())
        effects->Clear();
}

bool VantryApp::update(float dt)
{
    // The base result is kept and returned after the effects advance, so they update even on a
    // frame where the base answers false.
    const bool alive = gf::GFApp::update(dt);
    if (CGUIEffectsManager* effects = CGUIEffectsManager::InstanceIfCreated())
        effects->update(dt);
    return alive;
}

bool VantryApp::Init()
{
    // Cleared first; it stays empty when the framework start-up fails and gets the localized title
    // only at the end.
    wf::ApplicationBase::SetName("");
    SetUserDataFolder(kCompany, kGameName);
    if (variant_ == ProgramVariant::kScreensaver) {
        // Both are set before the framework's Init below runs.
        SetIniFileName(kScreensaverIniFile);
        SetAudioWarningShown(false);
    }
    if (!wf::Application::Init())
        return false;

    ph::AutoreleasePool pool;
    if (Engine_Impl* engine = Engine_Impl::Instance())
        engine->System_SetStateBool(ENGINE_TEXTURECLAMP, true);
    // The game always starts with its logo; the screensaver leaves the
    // command line's choice.
    if (variant_ == ProgramVariant::kGame)
        SetGlobalBool("_START_WITH_LOGO", true);
    StartScripts();
    // Read even when main.lua failed; whatever GetStringFromXml answers for the key becomes the
    // window name as is.
    const ph::string title = wf::LocalizationManager::Instance().GetStringFromXml("game_title");
    wf::ApplicationBase::SetName(title);
    return true;
}

void VantryApp::StartScripts()
{
    wf::ScriptEngine& scripts = wf::ScriptEngine::Instance();
    // A failing script has been logged; the window stays and the loop runs.
    if (!scripts.DoFile(kMainScript))
        return;
    // Set after main.lua has run but before "StartApplication", so only code running from
    // "StartApplication" on sees it.
    if (variant_ == ProgramVariant::kScreensaver)
        SetGlobalBool("_SCREENSAVER", true);
    scripts.CallFunction("StartApplication", this);
    // Forced false after "StartApplication", overriding any value the scripts gave it.
    SetGlobalBool("DEBUG_MODE", false);
    // Reached only when main.lua ran; from here on messages use the message box and the destructor
    // calls "ApplicationWillExit".
    gameFlags_ |= kScriptsStarted;
}

bool VantryApp::KeyDown(wf::InputEvent* event)
{
    wf::ScriptEngine::Instance().CallFunction("onKeyDown", this, event->GetKey());
    // Returning true marks every key as handled, so none is passed further along the responder
    // chain.
    return true;
}

void VantryApp::ShowSystemMessage(const ph::string& caption, const ph::string& text)
{
    if (!HaveScriptsStarted()) {
        wf::DisplaySystemMessage(caption, text);
        return;
    }
    ph::AutoreleasePool pool;
    // The catch-all also covers the logic_error and invalid_argument that PushMessageBox throws,
    // and falls back to the system box.
    try {
        PushMessageBox(caption, text);
    } catch (...) {
        // The player must still see the message.
        gf::LogScriptCallbackError("the application", "MessageBoxScreen");
        wf::DisplaySystemMessage(caption, text);
    }
}

void VantryApp::PushMessageBox(const ph::string& caption, const ph::string& text)
{
    gf::ScreenStack* stack = getMainScreenStack();
    if (!stack)
        throw std::logic_error("no screen stack");
    lua_State* state = wf::ScriptEngine::Instance().GetState();
    wf::LuaStackGuard guard(state);
    luabind::object value;
    try {
        value = luabind::call_function<luabind::object>(state, "MessageBoxScreen");
    } catch (const luabind::error&) {
        // The luabind error becomes a ScriptCallbackFailure that carries the engine's last error
        // message.
        throw gf::ScriptCallbackFailure(wf::ScriptEngine::Instance().GetErrorMessage());
    }
    const ph::Pointer<gf::Screen> screen = gf::ScriptObjectAs<gf::Screen>(value);
    if (!screen)
        throw std::invalid_argument("MessageBoxScreen did not answer a screen");
    stack->PushPause(screen.Get(), true);
    // Adopted only when the push left the screen on the stack.
    if (stack->Contains(screen.Get()))
        gf::AdoptScriptObject(value, screen.Get());
    // Both children are optional: a missing one, or one of another type, just leaves that text
    // unset.
    if (SimpleLabel* title = FindLabel(screen.Get(), "lblTitle"))
        title->SetText(caption);
    if (auto* body = dynamic_cast<wf::TextField*>(screen->GetChildByName("lblText", true)))
        body->SetText(text);
}

gf::Screen* VantryApp::getGameScreen() const
{
    gf::ScreenStack* stack = getMainScreenStack();
    return stack ? stack->FindGameScreen() : nullptr;
}

VantryApp* GetVantryApp()
{
    // dynamic_cast gives null both when there is no application and when it is not a VantryApp.
    return dynamic_cast<VantryApp*>(wf::Application::Instance());
}

/*
 * Parses the command line, registers every script binding, creates the application, then turns the
 * options into Lua globals and runs an --execute chunk before Init and Run. The order matters: the
 * globals and the chunk come after the application object exists but before its Init starts
 * main.lua, so the scripts see them. Operands are parsed but dropped.
 */
#include "game/app/ProgramEntry.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/OptionParser.h"
#include "foundation/ScriptEngine.h"
#include "game/script/BindingRegistration.h"
#include "game/app/VantryApp.h"
#include "platform/SystemServices.h"

#include <lua.hpp>

#include <memory>

namespace {

// Getopt-style letters: n takes no value, while l and e each take one, as the colons mark.
const char* const kShortOptions = "nl:e:";
const char* const kQuotes = "\"'";

// The value of the long option, else of the short one; null when neither is
// given.
const ph::string* FindOption(const ph::OptionMap& options, const char* longName,
                             const char* shortName)
{
    auto found = options.find(longName);
    // The short name is looked up only when the long one is missing, so "--loadlevel=a -l b" gives
    // "a".
    if (found == options.end() && shortName)
        found = options.find(shortName);
    return found == options.end() ? nullptr : &found->second;
}

void SetOptionGlobals(const ph::OptionMap& options, lua_State* state)
{
    // Flags count by presence alone; any value given with --killmusic is not read.
    if (FindOption(options, "killmusic", nullptr)) {
        lua_pushboolean(state, 1);
        lua_setglobal(state, "_KILL_MUSIC");
    }
    if (FindOption(options, "nologo", "n")) {
        lua_pushboolean(state, 0);
        lua_setglobal(state, "_START_WITH_LOGO");
    }
    if (const ph::string* level = FindOption(options, "loadlevel", "l")) {
        lua_pushlstring(state, level->data(), level->size());
        lua_setglobal(state, "_START_WITH_LEVEL");
    }
    if (const ph::string* fullScreen = FindOption(options, "fullscreen", nullptr)) {
        // Only the exact text "1" gives true; "yes", "true" or any other value gives false.
        lua_pushboolean(state, *fullScreen == "1" ? 1 : 0);
        lua_setglobal(state, "_FULLSCREEN");
    }
}

} // namespace

int RunProgram(const std::vector<ph::string>& arguments, ProgramVariant variant)
{
    platform::KeepFreedMemory();
    ph::OptionMap options;
    {
        std::vector<ph::string> operands;
        ph::ParseOptions(options, operands, arguments, kShortOptions, kQuotes);
    }

    wf::ScriptEngine& scripts = wf::ScriptEngine::Instance();
    RegisterAllBindings(scripts.GetState());

    std::unique_ptr<VantryApp> application = std::make_unique<VantryApp>(variant);
    {
        // Whatever the chunk makes for the scripts needs a pool before the
        // application's own pools exist; what nothing took dies with it.
        ph::AutoreleasePool pool;
        SetOptionGlobals(options, scripts.GetState());
        if (const ph::string* chunk = FindOption(options, "execute", "e"))
            scripts.DoString(chunk->c_str());
    }

    if (application->Init())
        application->Run();
    // Ends the application here, so its destructor (screens leaving, "ApplicationWillExit") runs
    // before RunProgram returns 0.
    application.reset();
    return 0;
}

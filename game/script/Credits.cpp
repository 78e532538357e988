/*
 * Writes a fixed credits text into a script-side list by calling Lua methods on it. FillCredits
 * accepts only userdata. It then makes one protected call per entry through CreditsWriter::Call,
 * which pushes the engine's error handler, the CallMethod trampoline, the list, the method name
 * and an optional string. lua_pcall runs CallMethod, which looks up the method on the list and
 * calls it with the list first. The first failure ends the sequence.
 */
#include "game/script/Credits.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"

#include <lua.hpp>

namespace {

// One section of the credits: a heading (none for the music pieces) and
// the lines under it.
struct CreditSection {
    // A null title gives the section no "addTitle" call; only its spacing and its lines are
    // written.
    const char* title;
    std::initializer_list<const char*> lines;
};

const char* const kLogoImage = "data/textures/gui/main_menu/Logo.png";
const char* const kLabelImage = "data/textures/gui/main_menu/lable2.png";

const CreditSection kSections[] = {
    {"A game by", {"Tarnwick"}},
    {"Game design", {"The Vellmoor team"}},
    {"Programming", {"Engine and tools: the Vellmoor team", "Game scripts: the Vellmoor team"}},
    {"Art", {"Painted in code by our own art generator"}},
    {"Built with",
     {"SDL 2", "OpenGL through Mesa", "OpenAL Soft", "libsndfile", "Lua 5.2", "luabind",
      "log4cplus", "pugixml", "Box2D", "libtheora and libogg", "zlib and minizip"}},
    {"Typeface", {"DejaVu Sans"}},
    {"Story",
     {"A manor at the edge of the moor,", "a letter left on the study desk,",
      "a chest that keeps a key,", "and a door that waits for it."}},
    {"Testing",
     {"GoogleTest", "Google Benchmark", "AddressSanitizer", "UndefinedBehaviorSanitizer"}},
    {"Runs on", {"Debian GNU/Linux"}},
    {"Build tools", {"CMake", "Ninja", "ccache", "The GNU Compiler Collection"}},
    {"Special thanks",
     {"Everyone who played the early builds", "The Debian maintainers",
      "The authors of the libraries above", "Our families, for their patience",
      "The night watch of the moor", "The study's lamp, which never went out",
      "And you"}},
    {nullptr, {"\"Dusk over the Moor\"", "Music by the Vellmoor team", "Played on synthesised strings"}},
    {nullptr, {"\"The Study Clock\"", "Music by the Vellmoor team", "Played on a synthesised music box"}},
    {"Sound", {"The Vellmoor team"}},
    {"Texts", {"English: the Vellmoor team", "Kept in data/texts.xml for translators"}},
    {"Quality assurance",
     {"Headless test runs", "Pixel comparisons", "Leak checks", "Fuzzed file readers",
      "Many patient clicks"}},
    {"Producer", {"Tarnwick"}},
    {"Thank you",
     {"for walking the moor with us,", "for reading the letter,", "for opening the chest,",
      "for finding the key,", "for opening the door,", "for watching the credits,",
      "and for playing Vellmoor."}},
};

const char* const kClosingNotice = "Vellmoor. Made by Tarnwick with free software.";

// Runs list:method(argument) with the list, method name and optional
// argument on the stack; any error is raised inside the protected call.
int CallMethod(lua_State* state)
{
    // On entry, index 1 holds the list, index 2 the method name and index 3 the optional argument.
    // For example, Call("addImage", path) leaves 3 values, so arguments is 1 and the call is
    // list.addImage(list, path).
    const int arguments = lua_gettop(state) - 2;
    lua_pushvalue(state, 2);
    // A missing method yields nil, and lua_call then fails to call it. A lookup error on the
    // userdata is raised here instead. Either error is caught by the caller's lua_pcall.
    lua_gettable(state, 1);
    lua_pushvalue(state, 1);
    for (int i = 0; i < arguments; ++i)
        lua_pushvalue(state, 3 + i);
    lua_call(state, 1 + arguments, 0);
    return 0;
}

// One call on the list; false when it failed.
class CreditsWriter {
public:
    explicit CreditsWriter(const luabind::object& list) : list_(list), state_(list.interpreter()) {}

    bool Call(const char* method, const char* argument = nullptr)
    {
        wf::LuaStackGuard guard(state_);
        lua_pushcfunction(state_, &wf::ScriptEngine::OnLuaError);
        // The handler's absolute index is taken before the function and its arguments are pushed
        // above it, so lua_pcall finds the handler below them.
        const int handler = lua_gettop(state_);
        lua_pushcfunction(state_, &CallMethod);
        list_.push(state_);
        lua_pushstring(state_, method);
        if (argument)
            lua_pushstring(state_, argument);
        // The argument count covers the list, the name and the optional string; CallMethod itself
        // is not counted. The guard removes the handler and any error message that lua_pcall
        // leaves behind.
        return lua_pcall(state_, argument ? 3 : 2, 0, handler) == LUA_OK;
    }

private:
    // This holds a reference to the caller's object, so a writer is valid only while the list
    // passed to FillCredits is alive.
    const luabind::object& list_;
    lua_State* state_;
};

} // namespace

bool FillCredits(const luabind::object& list)
{
    if (!list.is_valid())
        return false;
    const int type = luabind::type(list);
    // Lua tables and every other non-userdata value are refused before any call is made.
    if (type != LUA_TUSERDATA && type != LUA_TLIGHTUSERDATA)
        return false;

    CreditsWriter writer(list);
    // The two images come first. If either call fails, no section is written.
    if (!writer.Call("addImage", kLogoImage) || !writer.Call("addImage", kLabelImage))
        return false;
    for (const CreditSection& section : kSections) {
        if (!writer.Call("addSpace"))
            return false;
        if (section.title && !writer.Call("addTitle", section.title))
            return false;
        for (const char* line : section.lines)
            if (!writer.Call("addHeading2", line))
                return false;
    }
    // Three blank spaces separate the last section from the closing notice.
    for (int i = 0; i < 3; ++i)
        if (!writer.Call("addSpace"))
            return false;
    return writer.Call("addHeading2", kClosingNotice);
}

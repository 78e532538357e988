/*
 * Exposes ph::Tokenize to Lua under one name, split_string, registered as four overloads that
 * differ in argument count. The shorter overloads fill in the defaults, with trim always true, and
 * forward to SplitString4, which copies the tokens into a new Lua table.
 */
#include "foundation/StringUtilBindings.h"

#include "foundation/Tokenizer.h"

#include <luabind/function.hpp>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>

namespace {

const char* const kDefaultSeparators = "\t ";
const char* const kDefaultQuotes = "\"'";

luabind::object SplitString4(lua_State* state, const ph::string& text,
                             const ph::string& separators, const ph::string& quotes, bool trim)
{
    const std::vector<ph::string> tokens = ph::Tokenize(text, separators, quotes, trim);
    luabind::object table = luabind::newtable(state);
    // Lua sequences start at 1, so scripts can read the table as an array; no tokens gives an
    // empty table.
    int index = 1;
    for (const ph::string& token : tokens)
        table[index++] = token;
    return table;
}

luabind::object SplitString3(lua_State* state, const ph::string& text,
                             const ph::string& separators, const ph::string& quotes)
{
    return SplitString4(state, text, separators, quotes, true);
}

luabind::object SplitString2(lua_State* state, const ph::string& text,
                             const ph::string& separators)
{
    return SplitString4(state, text, separators, kDefaultQuotes, true);
}

luabind::object SplitString1(lua_State* state, const ph::string& text)
{
    return SplitString4(state, text, kDefaultSeparators, kDefaultQuotes, true);
}

} // namespace

bool RegisterStringUtilBindings(lua_State* state)
{
    using luabind::def;
    // The binding layer chooses among these same-named overloads by the arguments the script
    // passes.
    luabind::module(state)[
        def("split_string", &SplitString1),
        def("split_string", &SplitString2),
        def("split_string", &SplitString3),
        def("split_string", &SplitString4)
    ];
    return true;
}

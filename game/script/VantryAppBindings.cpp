/*
 * Registers the game module: the VantryApp class under GFApp, a std::vector of ph::string exposed
 * as vector_string, and a few free functions. Free adapters give the vector operations and
 * application calls signatures that luabind can bind. Every vector index goes through one bounds
 * check, which throws std::out_of_range, so a bad index from Lua becomes a script error instead of
 * an out-of-bounds access.
 */
#include "game/script/VantryAppBindings.h"

#include "foundation/ScriptBinding.h"
#include "framework/script/RegisteredClass.h"
#include "foundation/String.h"
#include "framework/Element.h"
#include "framework/SpriteElement.h"
#include "game/script/Credits.h"
#include "game/screens/Screen.h"
#include "game/script/ScriptCast.h"
#include "game/app/VantryApp.h"

#include <luabind/function.hpp>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <stdexcept>
#include <vector>

namespace {

using StringList = std::vector<ph::string>;

// Accepts only 0 to size-1. For example, a list of 3 with index 3 throws "vector_string:get: index
// 3 outside 0 to 2". The size is cast to long before subtracting 1, so an empty list reads
// "outside 0 to -1" rather than wrapping to a huge number.
size_t CheckedIndex(const StringList& list, int index, const char* operation)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range(ph::string("vector_string:") + operation + ": index " +
                                std::to_string(index) + " outside 0 to " +
                                std::to_string(static_cast<long>(list.size()) - 1));
    return static_cast<size_t>(index);
}

void PushBack(StringList& list, const ph::string& text)
{
    list.push_back(text);
}

ph::string Get(const StringList& list, int index)
{
    // The index is checked before operator[], which does no checking of its own. The element is
    // returned as a copy.
    return list[CheckedIndex(list, index, "get")];
}

int Size(const StringList& list)
{
    // Narrowed to int because that is the index type the other calls take.
    return static_cast<int>(list.size());
}

void Erase(StringList& list, int index)
{
    // Erasing shifts every later element down by one, so a script walking the list forward must
    // not advance past an erase.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(list, index, "erase")));
}

// By reference, as every method's object: called without it, a script error.
void DisplayMessage(VantryApp& application, const ph::string& caption, const ph::string& text)
{
    application.ShowSystemMessage(caption, text);
}

VantryApp* GetVantry()
{
    // May be null; luabind hands a null pointer to Lua as nil.
    return GetVantryApp();
}

bool IsThisElement(const luabind::object& value)
{
    // True for a wf::Element or any class derived from it. Nil, numbers, strings, tables and
    // userdata of other classes all give false.
    return gf::ScriptObjectAs<wf::Element>(value) != nullptr;
}

bool CaseInsensitiveCompare(const ph::string& a, const ph::string& b)
{
    return ph::EqualsIgnoreCase(a, b);
}

// An empty body: a call from Lua succeeds and has no effect.
void OpenSurveyURL() {}

} // namespace

bool RegisterVantryAppBindings(lua_State* state)
{
    using namespace luabind;
    // Only GFApp is checked, because vector_string and the free functions have no script base
    // class.
    if (!wf::IsClassRegistered(state, typeid(gf::GFApp), "GFApp", "RegisterVantryAppBindings"))
        return false;
    // vector_string gets a default constructor. VantryApp gets none, so scripts reach the
    // application only through getVantry.
    module(state)[
        class_<VantryApp, gf::GFApp, ph::Pointer<VantryApp>>("VantryApp")
            .def("getSecondSprite", &VantryApp::getSecondSprite)
            .def("getGameScreen", &VantryApp::getGameScreen)
            .def("DisplayMessage", &DisplayMessage),
        class_<StringList>("vector_string")
            .def(constructor<>())
            .def("push_back", &PushBack)
            .def("get", &Get)
            .def("size", &Size)
            .def("erase", &Erase),
        def("getVantry", &GetVantry),
        def("isThisElement", &IsThisElement),
        def("CaseInsensitiveCompare", &CaseInsensitiveCompare),
        def("OpenSurveyURL", &OpenSurveyURL),
        def("FillCredits", &FillCredits)
    ];
    return true;
}

/*
 * Exposes the texts store to Lua as six global functions; each wrapper passes its arguments to the
 * single LocalizationManager instance and returns its result unchanged.
 */
#include "render/LocalizationBindings.h"

#include "foundation/ScriptBinding.h"
#include "render/LocalizationManager.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

void SetStringTable(const ph::string& fileName)
{
    wf::LocalizationManager::Instance().SetStringTable(fileName);
}

void SetNamedStringTable(const ph::string& fileName, const ph::string& tableName)
{
    wf::LocalizationManager::Instance().SetNamedStringTable(fileName, tableName);
}

ph::string GetLocalizedString(const ph::string& key)
{
    return wf::LocalizationManager::Instance().GetLocalizedString(key);
}

// Free functions give luabind plain pointers that need no instance and each name exactly one of
// the manager's two overloaded GetLocalizedString members.
ph::string GetNamedLocalizedString(const ph::string& key, const ph::string& tableName)
{
    return wf::LocalizationManager::Instance().GetLocalizedString(key, tableName);
}

bool SetTextXml(const ph::string& fileName)
{
    return wf::LocalizationManager::Instance().SetTextXml(fileName);
}

ph::string GetStringFromXml(const ph::string& key)
{
    return wf::LocalizationManager::Instance().GetStringFromXml(key);
}

} // namespace

bool RegisterLocalizationBindings(lua_State* state)
{
    using luabind::def;
    // Both "GetLocalizedString" entries share one script name; luabind picks between them by the
    // number and types of the arguments a script passes.
    luabind::module(state)[
        def("SetStringTable", &SetStringTable),
        def("SetNamedStringTable", &SetNamedStringTable),
        def("GetLocalizedString", &GetLocalizedString),
        def("GetLocalizedString", &GetNamedLocalizedString),
        def("SetTextXml", &SetTextXml),
        def("GetStringFromXml", &GetStringFromXml)
    ];
    return true;
}

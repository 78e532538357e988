#pragma once

struct lua_State;

// Registers the texts store's functions (wf::LocalizationManager):
//   SetStringTable(file)
//   SetNamedStringTable(file, tableName)
//   GetLocalizedString(key) -> text; GetLocalizedString(key, tableName) -> text
//   SetTextXml(file) -> bool
//   GetStringFromXml(key) -> text
bool RegisterLocalizationBindings(lua_State* state);

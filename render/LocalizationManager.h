#pragma once

#include "foundation/String.h"

#include <pugixml.hpp>

#include <map>
#include <memory>

class Engine_StringTable;

namespace wf {

// The process-wide store of the texts the program and the scripts show:
// a current string table (with the program's four message texts in front of
// the file's), named string tables, and a texts document in XML holding every
// text in several languages:
//
//   <Texts>
//     <Text Id="game_title"><EN>The Game</EN><DE>Das Spiel</DE></Text>
//   </Texts>
//
// A lookup never fails: a missing text gives a recognisable placeholder ("$"
// and the key, "INVALID_XML_FILE", "NO_LACALIZATION|" and the key).
//
// It lives with the render layer, the lowest one that may use the engine
// core's string tables.
class LocalizationManager {
public:
    // Built on first use (with the start-up table, whose empty file name the
    // file system reports as not found), destroyed at exit.
    static LocalizationManager& Instance();

    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // Replaces the current table with the file's (relative to the file
    // system's base path); a missing or malformed file leaves only the
    // program's own texts.
    void SetStringTable(const ph::string& fileName);
    // Loads a table under a name, replacing the table of that name.
    void SetNamedStringTable(const ph::string& fileName, const ph::string& tableName);

    // From the current table: the text, or "$" followed by the key.
    ph::string GetLocalizedString(const ph::string& key) const;
    // From a named table: the text; "|table|$key" when the key is missing;
    // "$|table|" when no table has that name.
    ph::string GetLocalizedString(const ph::string& key, const ph::string& tableName) const;

    // Loads the texts document from the engine's program folder (never from
    // an archive) and empties the text cache; false when it does not load.
    bool SetTextXml(const ph::string& fileName);
    // The key's text in the current language. Texts found are cached until
    // the next SetTextXml, so they keep the language they were found in.
    ph::string GetStringFromXml(const ph::string& key);

    // The language of GetStringFromXml, an element name of the document
    // ("EN" at first).
    void SetLanguage(const ph::string& language) { language_ = language; }
    const ph::string& GetLanguage() const { return language_; }

private:
    LocalizationManager();
    ~LocalizationManager();

    std::map<ph::string, std::unique_ptr<Engine_StringTable>> namedTables_;
    std::unique_ptr<Engine_StringTable> currentTable_;
    pugi::xml_document document_;
    bool documentLoaded_ = false;
    ph::string language_ = "EN";
    std::map<ph::string, ph::string> textCache_;
};

} // namespace wf

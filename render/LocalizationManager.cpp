/*
 * Keeps the program's texts in three sources: a current string table seeded with built-in
 * messages, string tables kept under names, and an XML texts document read by key and language.
 * Each lookup returns the text or a placeholder built from the key and table name. XML lookups are
 * cached per key until the document is loaded again.
 */
#include "render/LocalizationManager.h"

#include "engine/Engine.h"
#include "engine/Engine_StringTable.h"
#include "foundation/Log.h"

#include <filesystem>
#include <system_error>

namespace wf {

namespace {

// The program's own message texts; they answer before any table file's.
struct BuiltInText {
    const char* key;
    const char* text;
};
const BuiltInText kBuiltInTexts[] = {
    {"NO_SOUND_CARD", "Sound card not detected. The game will continue without audio."},
    {"WARNING", "Warning!"},
    {"FORCING_FULLSCREEN", "Your screen resolution is not supported for windowed game mode.\n"
                           "Game will be automatically switched to full screen."},
    {"CANNOT_SWITCH_WINDOWED", "The game cannot be switched to windowed mode\n"
                               "because your screen resolution is not supported."},
};

const char* const kMissingText = "$";
const char* const kNoDocument = "INVALID_XML_FILE";
const char* const kNoTranslation = "NO_LACALIZATION";

} // namespace

LocalizationManager& LocalizationManager::Instance()
{
    // A function-local static, built once on the first call even when several threads call at
    // once.
    static LocalizationManager instance;
    return instance;
}

LocalizationManager::LocalizationManager()
{
    SetStringTable("");
}

LocalizationManager::~LocalizationManager() = default;

void LocalizationManager::SetStringTable(const ph::string& fileName)
{
    // The old table is destroyed before the new file is read, so two tables never coexist.
    currentTable_.reset();
    currentTable_ = std::make_unique<Engine_StringTable>(fileName.c_str());
    for (const BuiltInText& builtIn : kBuiltInTexts)
        currentTable_->AddString(builtIn.key, builtIn.text);
}

void LocalizationManager::SetNamedStringTable(const ph::string& fileName,
                                              const ph::string& tableName)
{
    // operator[] adds an empty entry for a new name, so a first load and a reload take the same
    // path.
    std::unique_ptr<Engine_StringTable>& table = namedTables_[tableName];
    table.reset();
    table = std::make_unique<Engine_StringTable>(fileName.c_str());
}

ph::string LocalizationManager::GetLocalizedString(const ph::string& key) const
{
    if (!currentTable_)
        return kMissingText;
    if (const char* text = currentTable_->GetString(key.c_str()))
        return text;
    return kMissingText + key;
}

ph::string LocalizationManager::GetLocalizedString(const ph::string& key,
                                                   const ph::string& tableName) const
{
    const auto found = namedTables_.find(tableName);
    // With no table named "ui" the result is "$|ui|"; a key "TITLE" missing from table "ui" gives
    // "|ui|$TITLE".
    if (found == namedTables_.end())
        return ph::string(kMissingText) + "|" + tableName + "|";
    if (const char* text = found->second->GetString(key.c_str()))
        return text;
    return "|" + tableName + "|" + kMissingText + key;
}

bool LocalizationManager::SetTextXml(const ph::string& fileName)
{
    // The cache is emptied first, so even a failed load drops the texts of the previous document.
    textCache_.clear();
    ph::string path;
    // A short-lived engine reference is taken only to read the program folder and is released at
    // once; without an engine the file name is used as it stands.
    if (Engine* engine = Engine_Create()) {
        if (const char* folder = engine->System_GetStateString(ENGINE_APPPATH))
            path = folder;
        engine->Release();
    }
    // The file name is appended directly to the folder string.
    path += fileName;
    // Only a file is read: the XML reader takes a folder (an empty name
    // gives the program folder itself) for a file of unbounded size. Every
    // text then shows as a placeholder: the log must say why.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        document_.reset();
        documentLoaded_ = false;
        PH_LOG(ph::kLogError) << "Texts file '" << path << "' cannot be read: not a file";
        return false;
    }
    const pugi::xml_parse_result result = document_.load_file(path.c_str());
    documentLoaded_ = static_cast<bool>(result);
    if (!documentLoaded_)
        PH_LOG(ph::kLogError) << "Texts file '" << path << "' cannot be read: "
                              << result.description();
    return documentLoaded_;
}

ph::string LocalizationManager::GetStringFromXml(const ph::string& key)
{
    if (!documentLoaded_)
        return kNoDocument;
    // Only found translations enter the cache; placeholders are rebuilt on every call, so a key
    // missing now can still be found later.
    const auto cached = textCache_.find(key);
    if (cached != textCache_.end())
        return cached->second;

    const pugi::xml_node entry =
        document_.child("Texts").find_child_by_attribute("Id", key.c_str());
    if (!entry)
        return kMissingText + key;
    // With language "DE" and <Text Id="game_title"><DE>Das Spiel</DE></Text>, the key "game_title"
    // gives "Das Spiel".
    const pugi::xml_node translation = entry.child(language_.c_str());
    if (!translation)
        return ph::string(kNoTranslation) + "|" + key;
    // child_value gives the text of the element's first text child, or an empty string when it has
    // none.
    const ph::string text = translation.child_value();
    textCache_[key] = text;
    return text;
}

} // namespace wf

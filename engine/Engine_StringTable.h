#pragma once

#include <string>
#include <unordered_map>

class Engine;

// A name-to-text table read from a "[ENGSTRINGTABLE]" text file:
//
//   [ENGSTRINGTABLE]
//   ; a comment to the end of the line
//   GREETING = "Hello,
//               world"            (one blank where the line breaks)
//   QUOTE = "say \"hi\"\n"        (\n is a line break, \x is x)
//
// Names keep at most 63 characters and values 8191; a name defined again
// answers with its later text. A missing file gives an empty table; a bad
// header or a malformed entry is written to the engine log and keeps the
// entries read before it. The table holds an engine reference for its life.
class Engine_StringTable {
public:
    static constexpr size_t kNameLimit = 63;
    static constexpr size_t kValueLimit = 8191;

    // Reads the file through the file system (relative to its base path).
    explicit Engine_StringTable(const char* fileName);
    ~Engine_StringTable();
    Engine_StringTable(const Engine_StringTable&) = delete;
    Engine_StringTable& operator=(const Engine_StringTable&) = delete;

    // The text of the name (exact, case-sensitive), or null. The text stays
    // valid until the name is added again or the table ends.
    const char* GetString(const char* name) const;
    // The new text answers for the name from now on; the name is cut to 63
    // characters.
    void AddString(const char* name, const char* value);

private:
    void Parse(const std::string& text, const char* fileName);

    Engine* engine_;
    std::unordered_map<std::string, std::string> entries_;
};

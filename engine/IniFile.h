#pragma once

#include <string>

// Single values in an ini file: "[section]" lines followed by "key=value"
// lines; ';' starts a comment line. Section and key names are compared
// without regard to case.
class IniFile {
public:
    // The value with surrounding blanks removed (and one pair of enclosing
    // quotes); false when the file, the section or the key is missing.
    static bool Read(const std::string& path, const std::string& section, const std::string& key,
                     std::string& value);

    // Replaces the key's line, or adds the key at the end of its section, or
    // adds the section at the end of the file (creating the file). False,
    // and the file left as it is, when it cannot be read or written.
    static bool Write(const std::string& path, const std::string& section,
                      const std::string& key, const std::string& value);
};

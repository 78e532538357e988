/*
 * Reads and rewrites single keys of an ini file by loading the whole file as lines and classifying
 * each one with IsSection and IsEntry. Read walks those lines, tracking whether the current
 * section matches, and returns the first matching key. Write edits the same line list in memory
 * and writes every line back through WriteFileSafely. Each call reads the file afresh; nothing is
 * kept between calls.
 */
#include "engine/IniFile.h"

#include "foundation/Log.h"
#include "foundation/RegularFile.h"
#include "foundation/String.h"
#include "platform/SafeFile.h"

#include <unistd.h>

#include <sstream>
#include <vector>

namespace {

// Strips spaces, tabs and line breaks from both ends; an all-blank line gives an empty string
// because find_first_not_of returns npos. Example: "  a b \r" gives "a b".
std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Drops one trailing '\r' per line so CRLF files compare like LF files; opened lets Write tell a
// missing file from an unreadable one.
std::vector<std::string> ReadLines(const std::string& path, bool& opened)
{
    std::vector<std::string> lines;
    // Only a regular file: a FIFO would block the program.
    std::string contents;
    opened = ph::ReadRegularFile(path, contents);
    std::istringstream file(contents);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section name of a "[name]" line.
bool IsSection(const std::string& line, std::string& name)
{
    // Text after the ']' is ignored, so "[Video] ; note" names Video; "[]" yields an empty name.
    const std::string text = Trim(line);
    if (text.size() < 2 || text.front() != '[')
        return false;
    const size_t close = text.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(text.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line.
bool IsEntry(const std::string& line, std::string& key, std::string& value)
{
    // Splits at the first '=', so values may hold '=': "a = b=c" gives key "a" and value "b=c".
    const std::string text = Trim(line);
    if (text.empty() || text.front() == ';')
        return false;
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    key = Trim(text.substr(0, equals));
    value = Trim(text.substr(equals + 1));
    return true;
}

} // namespace

bool IniFile::Read(const std::string& path, const std::string& section, const std::string& key,
                   std::string& value)
{
    bool opened = false;
    const std::vector<std::string> lines = ReadLines(path, opened);
    // inSection is re-evaluated at every header, so a section name that appears twice is searched
    // in both places.
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, entryKey, entryValue;
        if (IsSection(line, name)) {
            inSection = ph::EqualsIgnoreCase(name, section);
        } else if (inSection && IsEntry(line, entryKey, entryValue) &&
                   ph::EqualsIgnoreCase(entryKey, key)) {
            // Only a matching pair is removed: 'x' gives x, 'x stays as it is, and a value of just
            // two quotes becomes empty.
            if (entryValue.size() >= 2 &&
                (entryValue.front() == '"' || entryValue.front() == '\'') &&
                entryValue.back() == entryValue.front())
                entryValue = entryValue.substr(1, entryValue.size() - 2);
            value = entryValue;
            return true;
        }
    }
    return false;
}

bool IniFile::Write(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value)
{
    // When opened is false and no file exists, the file is created from scratch below.
    bool opened = false;
    std::vector<std::string> lines = ReadLines(path, opened);
    // Rewriting a file that is there but cannot be read would keep only the
    // new value and lose every other setting.
    if (!opened && access(path.c_str(), F_OK) == 0) {
        PH_LOG(ph::kLogError) << "Settings file " << path << " cannot be read; " << section
                              << "/" << key << " not written.";
        return false;
    }
    // The new line has no spaces around '=' and no quotes, whatever the old line looked like.
    const std::string entry = key + "=" + value;

    bool inSection = false;
    bool sectionFound = false;
    size_t insertAt = lines.size(); // after the section's last entry
    bool done = false;
    // Only the first section with the name is edited: its next header ends the scan, unlike Read,
    // which also searches later ones.
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string name, entryKey, entryValue;
        if (IsSection(lines[i], name)) {
            if (inSection)
                break; // the next section begins
            inSection = ph::EqualsIgnoreCase(name, section);
            if (inSection) {
                sectionFound = true;
                insertAt = i + 1;
            }
        } else if (inSection) {
            if (IsEntry(lines[i], entryKey, entryValue) && ph::EqualsIgnoreCase(entryKey, key)) {
                lines[i] = entry;
                done = true;
            } else if (!Trim(lines[i]).empty()) {
                // insertAt moves past each non-blank line, comments included, so blank lines
                // trailing the section stay below the new entry. Example: "[A]", "x=1", "", "[B]"
                // with new key y puts "y=…" at index 2, before the blank.
                insertAt = i + 1;
            }
        }
    }
    if (!done) {
        if (sectionFound) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        } else {
            // A blank line separates the new section from earlier text unless the file already
            // ends in one.
            if (!lines.empty() && !Trim(lines.back()).empty())
                lines.push_back(std::string());
            lines.push_back("[" + section + "]");
            lines.push_back(entry);
        }
    }

    std::string contents;
    // Every line, the last included, ends in '\n', so a file without a final break gains one.
    for (const std::string& line : lines)
        contents += line + '\n';
    // Written the way saves are: a kill or a full disk during the write
    // leaves the old settings, never a cut file.
    std::string error;
    if (!platform::WriteFileSafely(path, contents, &error)) {
        PH_LOG(ph::kLogError) << "Settings file " << path << " not written: " << error;
        return false;
    }
    return true;
}

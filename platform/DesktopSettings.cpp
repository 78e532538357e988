#include "platform/DesktopSettings.h"

#include "foundation/RegularFile.h"
#include "platform/SafeFile.h"

#include <sstream>
#include <vector>

namespace platform {
namespace {

bool Storable(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

// The name of a "name=value" line, or false for a line without one.
bool LineName(const std::string& line, std::string& name)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    name = line.substr(0, equals);
    return true;
}

// The file's lines; none when it is missing or not a regular file.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string contents;
    if (!ph::ReadRegularFile(path, contents))
        return lines;
    std::istringstream text(contents);
    std::string line;
    while (std::getline(text, line))
        lines.push_back(line);
    return lines;
}

} // namespace

bool DesktopSettings::SetValue(const std::string& name, const std::string& value)
{
    if (name.empty() || name.find('=') != std::string::npos || !Storable(name) || !Storable(value))
        return false;
    return Rewrite(name, &value);
}

bool DesktopSettings::RemoveValue(const std::string& name)
{
    std::string ignored;
    if (!GetValue(name, ignored))
        return true;
    return Rewrite(name, nullptr);
}

bool DesktopSettings::GetValue(const std::string& name, std::string& value) const
{
    std::string lineName;
    for (const std::string& line : ReadLines(filePath_)) {
        if (LineName(line, lineName) && lineName == name) {
            value = line.substr(name.size() + 1);
            return true;
        }
    }
    return false;
}

bool DesktopSettings::Rewrite(const std::string& name, const std::string* value)
{
    std::string contents, lineName;
    for (const std::string& line : ReadLines(filePath_)) {
        if (!(LineName(line, lineName) && lineName == name))
            contents += line + '\n';
    }
    if (value)
        contents += name + "=" + *value + '\n';
    // A kill or a full disk during the write leaves the old settings.
    return WriteFileSafely(filePath_, contents);
}

} // namespace platform

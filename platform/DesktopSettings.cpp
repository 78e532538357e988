#include "platform/DesktopSettings.h"

#include <cstdio>
#include <fstream>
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
    std::ifstream file(filePath_);
    std::string line, lineName;
    while (std::getline(file, line)) {
        if (LineName(line, lineName) && lineName == name) {
            value = line.substr(name.size() + 1);
            return true;
        }
    }
    return false;
}

bool DesktopSettings::Rewrite(const std::string& name, const std::string* value)
{
    std::vector<std::string> lines;
    {
        std::ifstream file(filePath_);
        std::string line, lineName;
        while (std::getline(file, line)) {
            if (!(LineName(line, lineName) && lineName == name))
                lines.push_back(line);
        }
    }
    if (value)
        lines.push_back(name + "=" + *value);

    // Written beside the file and moved over it, so a failed write never
    // leaves half a file.
    const std::string temporary = filePath_ + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        for (const std::string& line : lines)
            file << line << '\n';
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), filePath_.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform

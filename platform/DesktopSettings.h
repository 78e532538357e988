#pragma once

#include <string>

namespace platform {

// The desktop values the game records for itself (screensaver and wallpaper
// choices), kept in a small text file of "name=value" lines. It stands where
// a registry would; no other program's configuration is touched.
class DesktopSettings {
public:
    explicit DesktopSettings(std::string filePath) : filePath_(std::move(filePath)) {}

    // Sets or replaces the value. False when the file cannot be written or
    // the name or value cannot be stored in a line (an '=' in the name, a
    // line break in either).
    bool SetValue(const std::string& name, const std::string& value);
    // Deletes the value; true when it is absent afterwards.
    bool RemoveValue(const std::string& name);
    // False when the file or the value is missing.
    bool GetValue(const std::string& name, std::string& value) const;

    const std::string& GetFilePath() const { return filePath_; }

private:
    bool Rewrite(const std::string& name, const std::string* value);

    std::string filePath_;
};

} // namespace platform

/*
 * Each Set or Unset first records the variable's current state, whether it existed and its value,
 * and the destructor replays those records newest first, so every variable ends as it was before
 * the object's first change to it. Copying is deleted, so the records are replayed exactly once.
 */
#pragma once

// Sets or clears environment variables for the life of the object and puts
// the previous values back afterwards.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        // Walking backwards matters when one name was saved twice: its oldest record is applied
        // last and wins.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.first)
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    void Set(const std::string& name, const std::string& value)
    {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name)
    {
        Save(name);
        unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        saved_.push_back({name, {value != nullptr, value ? value : ""}});
    }

    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

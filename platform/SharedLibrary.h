#pragma once

#include <memory>
#include <string>

namespace platform {

// A shared library loaded by name at run time, unloaded when the object
// ends. Names without a slash are searched the system's usual way.
class SharedLibrary {
public:
    // Null when the library cannot be loaded.
    static std::unique_ptr<SharedLibrary> Open(const std::string& name);

    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an exported symbol, or null when it is not exported.
    void* Find(const char* symbol) const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};

} // namespace platform

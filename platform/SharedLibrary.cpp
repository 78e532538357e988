#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& name)
{
    if (name.empty())
        return nullptr;
    // Its symbols are not offered to libraries loaded after it.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary()
{
    dlclose(handle_);
}

void* SharedLibrary::Find(const char* symbol) const
{
    return symbol ? dlsym(handle_, symbol) : nullptr;
}

} // namespace platform

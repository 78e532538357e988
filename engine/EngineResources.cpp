// The resources part of the engine core: paths relative to the program
// folder. Loading from disk and packs and the file search answer "not
// found" until that part is built.

#include "engine/Engine_Impl.h"

#include <algorithm>
#include <cstdlib>
#include <string>

const char* Engine_Impl::Resource_MakePath(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    // Paths written on Windows use backslashes.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!name.empty() && name[0] == '/')
        pathBuffer_ = name;
    else
        pathBuffer_ = programFolder_ + name;
    std::replace(pathBuffer_.begin(), pathBuffer_.end(), '\\', '/');
    return pathBuffer_.c_str();
}

void* Engine_Impl::Resource_Load(const char* name, uint32_t* size)
{
    const std::string text = std::string("Can't load resource: ") + (name ? name : "");
    System_PostError(text.c_str());
    return nullptr;
}

void Engine_Impl::Resource_Free(void* bytes)
{
    std::free(bytes);
}

bool Engine_Impl::Resource_AttachPack(const char* packFile, const char* password)
{
    return false;
}

void Engine_Impl::Resource_RemovePack(const char* packFile) {}

void Engine_Impl::Resource_RemoveAllPacks() {}

const char* Engine_Impl::Resource_EnumFiles(const char* wildcard)
{
    return nullptr;
}

const char* Engine_Impl::Resource_EnumFolders(const char* wildcard)
{
    return nullptr;
}

void Engine_Impl::Resource_EndSearch() {}

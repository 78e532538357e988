// The resources part of the engine core: whole files read into memory from
// the program folder or from attached zip packs, paths relative to the
// program folder, and the search for files and folders.

#include "engine/Engine_Impl.h"

#include "foundation/FileSystem.h"
#include "foundation/RegularFile.h"
#include "foundation/ZipReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Names that start at the root are used as they are; everything else is
// relative to the program folder (and may come from a pack).
bool IsAbsoluteName(const char* name)
{
    return name[0] == '/' || name[0] == '\\';
}

// A malloc-owned copy, so that every result of Resource_Load is given back
// the same way. Never null for a successful copy, even of no bytes.
void* CopyToHeap(const char* bytes, size_t count)
{
    void* copy = std::malloc(count > 0 ? count : 1);
    if (copy && count > 0)
        std::memcpy(copy, bytes, count);
    return copy;
}

// The whole regular file at `path` in a malloc-owned buffer, or null.
void* ReadWholeFile(const std::string& path, uint32_t* size)
{
    // Only a regular file is a resource: not a folder, and not a FIFO,
    // whose opening would wait for a writer.
    std::FILE* file = ph::OpenRegularFile(path);
    if (!file)
        return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || static_cast<uint64_t>(info.st_size) > UINT32_MAX) {
        std::fclose(file);
        return nullptr;
    }
    const size_t count = static_cast<size_t>(info.st_size);
    void* bytes = std::malloc(count > 0 ? count : 1);
    if (bytes && std::fread(bytes, 1, count, file) != count) {
        std::free(bytes);
        bytes = nullptr;
    }
    std::fclose(file);
    if (bytes)
        *size = static_cast<uint32_t>(count);
    return bytes;
}

} // namespace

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
    if (!name)
        name = "";
    const std::string failure = std::string("Can't load resource: ") + name;

    if (!IsAbsoluteName(name)) {
        for (const ResourcePack& pack : packs_) {
            const std::unique_ptr<ph::ZipReader> zip = ph::ZipReader::OpenFile(pack.path);
            uint64_t entrySize = 0;
            if (!zip || !zip->HasEntry(name, &entrySize))
                continue;
            // The pack that holds the name answers for it, even when its
            // entry cannot be read: the disk is not tried.
            void* bytes = nullptr;
            if (entrySize == 0) {
                bytes = CopyToHeap(nullptr, 0);
            } else if (ph::Pointer<ph::Data<char>> data = zip->ReadEntry(name, pack.password)) {
                bytes = CopyToHeap(data->GetData(), data->GetCount());
                entrySize = data->GetCount();
            }
            if (!bytes) {
                System_PostError(failure.c_str());
                return nullptr;
            }
            if (size)
                *size = static_cast<uint32_t>(entrySize);
            return bytes;
        }
    }

    uint32_t fileSize = 0;
    // Relative names are found in any letter case, as the file system does.
    const std::string path = IsAbsoluteName(name) ? std::string(Resource_MakePath(name))
                                                  : ph::ResolvePathIgnoringCase(programFolder_, name);
    void* bytes = ReadWholeFile(path, &fileSize);
    if (!bytes) {
        System_PostError(failure.c_str());
        return nullptr;
    }
    if (size)
        *size = fileSize;
    return bytes;
}

void Engine_Impl::Resource_Free(void* bytes)
{
    std::free(bytes);
}

bool Engine_Impl::Resource_AttachPack(const char* packFile, const char* password)
{
    if (!packFile)
        return false;
    // File names are case-sensitive here, so the path is kept as made.
    const std::string path = Resource_MakePath(packFile);
    for (const ResourcePack& pack : packs_)
        if (pack.path == path)
            return false;
    if (!ph::ZipReader::OpenFile(path))
        return false;
    packs_.insert(packs_.begin(), ResourcePack{path, password ? password : ""});
    return true;
}

void Engine_Impl::Resource_RemovePack(const char* packFile)
{
    if (!packFile)
        return;
    const std::string path = Resource_MakePath(packFile);
    packs_.erase(std::remove_if(packs_.begin(), packs_.end(),
                                [&](const ResourcePack& pack) { return pack.path == path; }),
                 packs_.end());
}

void Engine_Impl::Resource_RemoveAllPacks()
{
    packs_.clear();
}

namespace {

// Shared by both enumerations: one search at a time, started by a wildcard
// and continued by null.
const char* ContinueSearch(std::unique_ptr<ResourceSearch>& search, bool folders)
{
    if (!search)
        return nullptr;
    const char* name = search->Next(folders);
    if (!name)
        search.reset();
    return name;
}

} // namespace

const char* Engine_Impl::Resource_EnumFiles(const char* wildcard)
{
    if (wildcard)
        search_ = std::make_unique<ResourceSearch>(Resource_MakePath(wildcard));
    return ContinueSearch(search_, false);
}

const char* Engine_Impl::Resource_EnumFolders(const char* wildcard)
{
    if (wildcard)
        search_ = std::make_unique<ResourceSearch>(Resource_MakePath(wildcard));
    return ContinueSearch(search_, true);
}

void Engine_Impl::Resource_EndSearch()
{
    search_.reset();
}

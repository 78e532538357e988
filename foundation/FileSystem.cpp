#include "foundation/FileSystem.h"

#include "foundation/FileReader.h"
#include "foundation/FileSystemImpl.h"
#include "foundation/FileWriter.h"
#include "foundation/Log.h"

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ph {

namespace {

bool PathExists(const string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool IsReadableFile(const string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), R_OK) == 0;
}

// The entry of `folder` equal to `name` ignoring case; the smallest such
// name when several differ only in case, so the choice does not depend on
// the folder's order.
bool FindIgnoringCase(const string& folder, const string& name, string& match)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const string candidate = entry->d_name;
        if (EqualsIgnoreCase(candidate, name) && (!found || candidate < match)) {
            match = candidate;
            found = true;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

FileSystem* FileSystem::Instance()
{
    static FileSystemImpl instance;
    return &instance;
}

void FileSystem::SetBasePath(const string& basePath)
{
    basePath_ = basePath;
    ToForwardSlashes(basePath_);
}

string ResolvePathIgnoringCase(const string& base, const string& relativePath)
{
    string relative = relativePath;
    ToForwardSlashes(relative);
    string full = base + relative;
    if (PathExists(full))
        return full;

    // Segment by segment: a segment that exists is kept as written, else the
    // folder's entry that differs only in case takes its place. From the
    // first segment with no match on, the rest is kept as given, so a new
    // file still lands in the folder found.
    const std::vector<string> segments = SplitString(relative, "/");
    string resolved = base;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i > 0)
            resolved += '/';
        const string& segment = segments[i];
        if (segment.empty() || segment == "." || segment == "..") {
            resolved += segment;
            continue;
        }
        string match;
        if (PathExists(resolved + segment)) {
            resolved += segment;
        } else if (FindIgnoringCase(resolved.empty() ? "." : resolved, segment, match)) {
            resolved += match;
        } else {
            for (size_t rest = i; rest < segments.size(); ++rest)
                resolved += (rest > i ? "/" : "") + segments[rest];
            return resolved;
        }
    }
    return resolved;
}

string FileSystem::GetFullPath(const string& path, bool absolute) const
{
    if (absolute) {
        string full = path;
        ToForwardSlashes(full);
        return full;
    }
    return ResolvePathIgnoringCase(basePath_, path);
}

bool FileSystem::Exists(const string& path, bool absolute)
{
    return IsReadableFile(GetFullPath(path, absolute));
}

void FileSystem::Remove(const string& path, bool absolute)
{
    if (Exists(path, absolute))
        std::remove(GetFullPath(path, absolute).c_str());
}

Pointer<IInputStream> FileSystem::OpenRead(const string& path, bool absolute)
{
    Pointer<FileReader> reader = AdoptReference(new FileReader(GetFullPath(path, absolute)));
    if (!reader->IsOpen()) {
        PH_LOG(kLogError) << "file not found " << path;
        return nullptr;
    }
    return reader;
}

Pointer<FileWriter> FileSystem::OpenWrite(const string& path, bool absolute)
{
    return AdoptReference(new FileWriter(GetFullPath(path, absolute)));
}

bool FileSystem::OpenArchive(const string& path, const string& password, bool nested)
{
    return false;
}

bool FileSystem::IsArchiveOpen()
{
    return false;
}

void FileSystem::CloseArchive() {}

} // namespace ph

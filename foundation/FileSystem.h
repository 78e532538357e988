#pragma once

#include "foundation/IInputStream.h"
#include "foundation/FileWriter.h"
#include "foundation/Pointer.h"
#include "foundation/String.h"

namespace ph {

// `base` + `relativePath` with backslashes turned into slashes. Data written
// on case-insensitive systems may name a file in another case: when the exact
// path does not exist, each segment is matched ignoring case.
string ResolvePathIgnoringCase(const string& base, const string& relativePath);

// Process-wide file access. Relative paths are put after the base path (the
// program's folder, with a trailing "/"; no separator is added), backslashes
// become slashes, and a relative path that does not exist exactly is looked up
// case-insensitively, one path segment at a time, since data written for a
// case-insensitive file system may name files in any case. Only regular files
// count as files.
//
// The streams returned carry a reference owned by the returned pointer; no
// pool is involved.
class FileSystem {
public:
    // The one file system of the process (a FileSystemImpl), built on first
    // use with an empty base path and destroyed at exit.
    static FileSystem* Instance();

    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    // Backslashes become slashes; keep the trailing "/" in it.
    void SetBasePath(const string& basePath);
    const string& GetBasePath() const { return basePath_; }

    // The disk path for `path`: slashes only, the base path in front unless
    // `absolute`, and the case-insensitive lookup for relative paths.
    string GetFullPath(const string& path, bool absolute) const;

    // True for an existing regular file.
    virtual bool Exists(const string& path, bool absolute);
    // Deletes the file when it exists.
    virtual void Remove(const string& path, bool absolute);
    // A reader, or null after the error line "file not found " + path (the
    // argument as given, without the base path).
    virtual Pointer<IInputStream> OpenRead(const string& path, bool absolute);
    // Never null: a file that cannot be created gives a writer that writes
    // nothing. The file replaces its target when the writer ends (see
    // FileWriter, also for the checksum flag).
    virtual Pointer<FileWriter> OpenWrite(const string& path, bool absolute);

    // Reading from a zip archive; the base file system has none.
    virtual bool OpenArchive(const string& path, const string& password, bool nested);
    virtual bool IsArchiveOpen();
    virtual void CloseArchive();

private:
    string basePath_;
};

} // namespace ph

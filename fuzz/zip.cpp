// Zip archives, plain and password-protected, from memory and from a file,
// and the nested form the file system opens (an outer archive holding the
// real one under its own name, with the password reversed).
#include "foundation/Data.h"
#include "foundation/FileSystemImpl.h"
#include "foundation/ZipReader.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>

namespace {

const char* const kEntries[] = {"a.txt", "data/b.txt", "archive.zip"};
const char* const kPasswords[] = {"", "secret", "terces"};

void ReadAll(ph::ZipReader& archive)
{
    for (const char* entry : kEntries) {
        uint64_t size = 0;
        archive.HasEntry(entry, &size);
        for (const char* password : kPasswords)
            archive.ReadEntry(entry, password);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ph::Pointer<ph::Data<char>> bytes = fuzz::CopyInput(data, size);
    if (std::unique_ptr<ph::ZipReader> archive = ph::ZipReader::OpenMemory(bytes.Get()))
        ReadAll(*archive);

    const std::string path = fuzz::WriteScratchFile("archive.zip", data, size);
    ph::FileSystemImpl files;
    files.SetBasePath(fuzz::ScratchFolder() + "/");
    for (bool nested : {false, true}) {
        if (files.OpenArchive("archive.zip", "secret", nested)) {
            files.OpenRead("a.txt", false);
            files.OpenRead("data/b.txt", false);
        }
        files.CloseArchive();
    }
    return 0;
}

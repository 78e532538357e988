#include "foundation/FileReader.h"

#include "foundation/RegularFile.h"

#include <climits>
#include <sys/stat.h>

namespace ph {

FileReader::FileReader(const string& fullPath)
{
    // Only a regular file is a file here: not a folder, and not a FIFO,
    // whose opening would wait for a writer.
    std::FILE* file = OpenRegularFile(fullPath);
    if (!file)
        return;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size > INT_MAX) {
        std::fclose(file);
        return;
    }
    file_ = file;
    size_ = static_cast<int>(info.st_size);
}

FileReader::~FileReader()
{
    if (file_)
        std::fclose(file_);
}

int FileReader::Read(void* buffer, int count)
{
    if (!file_ || count <= 0)
        return 0;
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

bool FileReader::Seek(int position)
{
    return file_ && std::fseek(file_, position, SEEK_SET) == 0;
}

const char* FileReader::GetData()
{
    if (contents_)
        return contents_.get();
    if (!file_ || size_ <= 0)
        return nullptr;

    std::unique_ptr<char[]> contents(new char[static_cast<size_t>(size_)]);
    const long position = std::ftell(file_);
    const bool whole = std::fseek(file_, 0, SEEK_SET) == 0 &&
                       std::fread(contents.get(), 1, static_cast<size_t>(size_), file_) ==
                           static_cast<size_t>(size_);
    std::fseek(file_, position < 0 ? 0 : position, SEEK_SET);
    if (!whole)
        return nullptr;
    contents_ = std::move(contents);
    return contents_.get();
}

int FileReader::Tell()
{
    if (!file_)
        return 0;
    const long position = std::ftell(file_);
    return position < 0 ? 0 : static_cast<int>(position);
}

bool FileReader::IsEof()
{
    // A reader without a file has nothing more to give.
    return !file_ || std::feof(file_) != 0;
}

} // namespace ph

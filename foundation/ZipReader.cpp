#include "foundation/ZipReader.h"

#include "foundation/Crc32.h"
#include "foundation/MemoryReader.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <vector>

namespace ph {

namespace {

constexpr uLong kFlagEncrypted = 1u << 0;
constexpr uLong kFlagDataDescriptor = 1u << 3;
constexpr uLong kFlagStrongEncryption = 1u << 6;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;
constexpr size_t kEncryptionHeaderSize = 12;
// Deflate cannot expand data by more than this factor: a larger declared
// size is a damaged record, not a reason to allocate.
constexpr uint64_t kMaxDeflateRatio = 1032;

// The traditional zip encryption: three keys stirred with CRC-32 steps by
// every plain byte. Debian's minizip is built without it, so entries are read
// raw and decrypted here.
class TraditionalDecrypter {
public:
    explicit TraditionalDecrypter(const string& password) : table_(get_crc_table())
    {
        for (const char c : password)
            Update(static_cast<unsigned char>(c));
    }

    void Decrypt(unsigned char* bytes, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t temp = (keys_[2] & 0xffff) | 2;
            bytes[i] ^= static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
            Update(bytes[i]);
        }
    }

private:
    uint32_t CrcStep(uint32_t crc, unsigned char byte) const
    {
        return static_cast<uint32_t>(table_[(crc ^ byte) & 0xff]) ^ (crc >> 8);
    }

    void Update(unsigned char plain)
    {
        keys_[0] = CrcStep(keys_[0], plain);
        keys_[1] = (keys_[1] + (keys_[0] & 0xff)) * 134775813u + 1;
        keys_[2] = CrcStep(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
    }

    const z_crc_t* table_;
    uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

bool Inflate(const unsigned char* input, size_t inputSize, char* output, size_t outputSize)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // Negative window bits: raw deflate data, as zip entries hold it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputSize);
    stream.next_out = reinterpret_cast<Bytef*>(output);
    stream.avail_out = static_cast<uInt>(outputSize);
    const int result = inflate(&stream, Z_FINISH);
    const bool complete = result == Z_STREAM_END && stream.total_out == outputSize;
    inflateEnd(&stream);
    return complete;
}

// The archive library's i/o over a buffer in memory. The stream handed to
// minizip is a MemoryReader holding its own reference to the buffer.
voidpf ZCALLBACK MemoryZipOpen(voidpf opaque, const char* /*filename*/, int /*mode*/)
{
    return new MemoryReader(static_cast<Data<char>*>(opaque));
}

uLong ZCALLBACK MemoryZipRead(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size)
{
    if (size > static_cast<uLong>(INT_MAX))
        return 0;
    return static_cast<uLong>(static_cast<MemoryReader*>(stream)->Read(buffer, static_cast<int>(size)));
}

uLong ZCALLBACK MemoryZipWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

long ZCALLBACK MemoryZipTell(voidpf /*opaque*/, voidpf stream)
{
    return static_cast<MemoryReader*>(stream)->Tell();
}

// Unlike a plain "always succeeds", a seek outside the buffer reports an
// error, so a damaged archive fails instead of being read at a wrong place.
long ZCALLBACK MemoryZipSeek(voidpf /*opaque*/, voidpf stream, uLong offset, int origin)
{
    auto* reader = static_cast<MemoryReader*>(stream);
    // Offsets relative to the current position or the end may be negative.
    const long long signedOffset = static_cast<long long>(static_cast<long>(offset));
    long long target;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        target = static_cast<long long>(offset);
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        target = reader->Tell() + signedOffset;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        target = reader->GetSize() + signedOffset;
        break;
    default:
        return -1;
    }
    if (target < 0 || target > INT_MAX || !reader->Seek(static_cast<int>(target)))
        return -1;
    return 0;
}

int ZCALLBACK MemoryZipClose(voidpf /*opaque*/, voidpf stream)
{
    static_cast<MemoryReader*>(stream)->Release();
    return 0;
}

int ZCALLBACK MemoryZipError(voidpf, voidpf)
{
    return 0;
}

} // namespace

std::unique_ptr<ZipReader> ZipReader::OpenFile(const string& fullPath)
{
    struct stat file;
    // Only a regular file: opening a FIFO would wait for a writer.
    if (stat(fullPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return nullptr;
    unzFile handle = unzOpen64(fullPath.c_str());
    if (!handle)
        return nullptr;
    return std::unique_ptr<ZipReader>(new ZipReader(handle, static_cast<uint64_t>(file.st_size)));
}

std::unique_ptr<ZipReader> ZipReader::OpenMemory(Data<char>* archive)
{
    if (!archive)
        return nullptr;
    zlib_filefunc_def functions;
    functions.zopen_file = MemoryZipOpen;
    functions.zread_file = MemoryZipRead;
    functions.zwrite_file = MemoryZipWrite;
    functions.ztell_file = MemoryZipTell;
    functions.zseek_file = MemoryZipSeek;
    functions.zclose_file = MemoryZipClose;
    functions.zerror_file = MemoryZipError;
    functions.opaque = archive;
    unzFile handle = unzOpen2("memory", &functions);
    if (!handle)
        return nullptr;
    return std::unique_ptr<ZipReader>(new ZipReader(handle, archive->GetCount()));
}

ZipReader::~ZipReader()
{
    unzCloseCurrentFile(handle_);
    unzClose(handle_);
}

bool ZipReader::Locate(const string& name)
{
    string entryName = name;
    ToForwardSlashes(entryName);
    return unzLocateFile(handle_, entryName.c_str(), 1) == UNZ_OK ||
           unzLocateFile(handle_, entryName.c_str(), 2) == UNZ_OK;
}

bool ZipReader::HasEntry(const string& name, uint64_t* size)
{
    unz_file_info64 info;
    if (!Locate(name) ||
        unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    if (size)
        *size = info.uncompressed_size;
    return true;
}

Pointer<Data<char>> ZipReader::ReadEntry(const string& name, const string& password)
{
    if (!Locate(name))
        return nullptr;

    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return nullptr;
    const bool encrypted = (info.flag & kFlagEncrypted) != 0;
    if (info.uncompressed_size == 0 || info.uncompressed_size > INT_MAX ||
        info.compressed_size > INT_MAX || info.compressed_size > archiveSize_ ||
        (info.flag & kFlagStrongEncryption) != 0 ||
        (encrypted && (password.empty() || info.compressed_size < kEncryptionHeaderSize)))
        return nullptr;
    // The sizes must fit each other before the output is allocated.
    const uint64_t payloadSize = info.compressed_size - (encrypted ? kEncryptionHeaderSize : 0);

    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(handle_, &method, &level, /*raw=*/1) != UNZ_OK)
        return nullptr;
    if ((method != kMethodStored && method != kMethodDeflated) ||
        (method == kMethodStored && payloadSize != info.uncompressed_size) ||
        (method == kMethodDeflated &&
         info.uncompressed_size > (payloadSize + 1) * kMaxDeflateRatio)) {
        unzCloseCurrentFile(handle_);
        return nullptr;
    }

    try {
        std::vector<unsigned char> raw(static_cast<size_t>(info.compressed_size));
        size_t total = 0;
        while (total < raw.size()) {
            const int read = unzReadCurrentFile(handle_, raw.data() + total,
                                                static_cast<unsigned>(raw.size() - total));
            if (read <= 0)
                break;
            total += static_cast<size_t>(read);
        }
        unzCloseCurrentFile(handle_);
        if (total != raw.size())
            return nullptr;

        const unsigned char* payload = raw.data();
        if (encrypted) {
            TraditionalDecrypter decrypter(password);
            decrypter.Decrypt(raw.data(), raw.size());
            // The header's last byte repeats the high byte of the CRC, or of
            // the modification time when sizes and CRC follow the data.
            const unsigned char check = (info.flag & kFlagDataDescriptor) != 0
                                            ? static_cast<unsigned char>(info.dosDate >> 8)
                                            : static_cast<unsigned char>(info.crc >> 24);
            if (raw[kEncryptionHeaderSize - 1] != check)
                return nullptr;
            payload += kEncryptionHeaderSize;
        }

        const uint32_t size = static_cast<uint32_t>(info.uncompressed_size);
        Pointer<Data<char>> data = AdoptReference(new Data<char>(size));
        if (method == kMethodStored) {
            std::memcpy(data->GetData(), payload, size);
        } else if (!Inflate(payload, static_cast<size_t>(payloadSize), data->GetData(), size)) {
            return nullptr;
        }
        if (Crc32(size, data->GetData()) != static_cast<uint32_t>(info.crc))
            return nullptr;
        return data;
    } catch (const std::bad_alloc&) {
        unzCloseCurrentFile(handle_);
        return nullptr;
    }
}

} // namespace ph

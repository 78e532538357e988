/*
 * Walks the top-level chunks of a RIFF/WAVE file from offset 12, checking that each declared size
 * fits in what remains of the file. For a LIST chunk it also walks the entries that follow the
 * four-byte list type. The walk stops at the data chunk. Files too short to hold the form header,
 * or not RIFF/WAVE, pass unchecked.
 */
#include "platform/RiffLayout.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

struct ChunkHeader {
    // The fifth byte stays zero, so id can be used as a C string in the messages and comparisons.
    char id[5] = {};
    uint64_t size = 0;
};

bool ReadChunkHeader(std::ifstream& in, uint64_t at, ChunkHeader& header)
{
    unsigned char bytes[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    std::memcpy(header.id, bytes, 4);
    // Sizes are 32-bit little-endian; they are widened to 64 bits so the offset sums below cannot
    // overflow.
    header.size = uint64_t(bytes[4]) | uint64_t(bytes[5]) << 8 | uint64_t(bytes[6]) << 16 |
                  uint64_t(bytes[7]) << 24;
    return true;
}

// Entries of a LIST chunk that spans [begin, end).
bool ListFits(std::ifstream& in, uint64_t begin, uint64_t end, std::string& problem)
{
    // Looping only while at + 8 <= end keeps a whole header inside the list, so end - at - 8 below
    // cannot wrap.
    for (uint64_t at = begin; at + 8 <= end;) {
        ChunkHeader entry;
        if (!ReadChunkHeader(in, at, entry))
            break;
        if (entry.size > end - at - 8) {
            problem = std::string("list entry '") + entry.id + "' runs past its list";
            return false;
        }
        // Odd sizes are followed by a pad byte. For example, an entry of size 5 moves the walk on
        // by 14.
        at += 8 + entry.size + (entry.size & 1);
    }
    return true;
}

} // namespace

bool RiffLayoutFits(const std::string& path, std::string& problem)
{
    std::ifstream in(path, std::ios::binary);
    char form[12];
    if (!in.read(form, sizeof form) || std::memcmp(form, "RIFF", 4) != 0 ||
        std::memcmp(form + 8, "WAVE", 4) != 0)
        return true;
    in.seekg(0, std::ios::end);
    const uint64_t fileSize = static_cast<uint64_t>(in.tellg());

    for (uint64_t at = 12; at + 8 <= fileSize;) {
        ChunkHeader chunk;
        if (!ReadChunkHeader(in, at, chunk))
            break;
        // The sample data may declare more than the file holds (streamed
        // writers leave its size open); the library reads what is there.
        if (std::strcmp(chunk.id, "data") == 0)
            return true;
        if (chunk.size > fileSize - at - 8) {
            problem = std::string("chunk '") + chunk.id + "' runs past the end of the file";
            return false;
        }
        // The entries begin after the 8-byte header and the 4-byte list type, which is why at
        // least 4 bytes are required.
        if (std::strcmp(chunk.id, "LIST") == 0 && chunk.size >= 4 &&
            !ListFits(in, at + 12, at + 8 + chunk.size, problem))
            return false;
        at += 8 + chunk.size + (chunk.size & 1);
    }
    return true;
}

} // namespace platform

#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform {

// Plain values written one after another into bytes and read back in the
// same order: a frame's drawing, recorded to be run or compared later. The
// storage is kept between frames, so recording allocates nothing once it
// has grown to a frame's size.
class CommandStream {
public:
    template <class T>
    void Put(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        PutBytes(&value, sizeof(T));
    }
    void PutBytes(const void* data, size_t size)
    {
        const size_t at = bytes_.size();
        bytes_.resize(at + size);
        if (size > 0)
            std::memcpy(bytes_.data() + at, data, size);
    }

    void Clear() { bytes_.clear(); }
    bool Empty() const { return bytes_.empty(); }
    size_t Size() const { return bytes_.size(); }
    const unsigned char* Data() const { return bytes_.data(); }
    bool operator==(const CommandStream& other) const
    {
        return bytes_.size() == other.bytes_.size() &&
               (bytes_.empty() ||
                std::memcmp(bytes_.data(), other.bytes_.data(), bytes_.size()) == 0);
    }
    void Swap(CommandStream& other) { bytes_.swap(other.bytes_); }

    // Reads a stream from its start.
    class Reader {
    public:
        explicit Reader(const CommandStream& stream)
            : at_(stream.Data()), end_(stream.Data() + stream.Size())
        {
        }
        bool AtEnd() const { return at_ >= end_; }
        template <class T>
        T Get()
        {
            T value;
            std::memcpy(&value, at_, sizeof(T));
            at_ += sizeof(T);
            return value;
        }
        // The next size bytes, read in place.
        const unsigned char* Skip(size_t size)
        {
            const unsigned char* start = at_;
            at_ += size;
            return start;
        }

    private:
        const unsigned char* at_;
        const unsigned char* end_;
    };

private:
    std::vector<unsigned char> bytes_;
};

} // namespace platform

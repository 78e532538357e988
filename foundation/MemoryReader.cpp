/*
 * Serves an in-memory buffer as an input stream. position_ never passes the buffer's count,
 * because Seek rejects larger positions and Read clamps to the end.
 */
#include "foundation/MemoryReader.h"

#include <cstring>

namespace ph {

MemoryReader::MemoryReader(Data<char>* data) : data_(data)
{
    // An owned empty buffer spares every method a null check.
    if (!data_)
        data_ = AdoptReference(new Data<char>(0));
}

int MemoryReader::Read(void* buffer, int count)
{
    const uint32_t size = data_->GetCount();
    if (count < 0)
        return 0;
    // Unsigned, yet no wrap since position_ <= size: size 10, position 8, count 4 gives 2 < 4, so
    // the position moves to 10 and 0 is returned.
    if (size - position_ < static_cast<uint32_t>(count)) {
        position_ = size;
        return 0;
    }
    if (count > 0)
        std::memcpy(buffer, data_->GetData() + position_, static_cast<size_t>(count));
    position_ += static_cast<uint32_t>(count);
    return count;
}

int MemoryReader::GetSize()
{
    return static_cast<int>(data_->GetCount());
}

bool MemoryReader::Seek(int position)
{
    if (position < 0 || static_cast<uint32_t>(position) > data_->GetCount())
        return false;
    position_ = static_cast<uint32_t>(position);
    return true;
}

const char* MemoryReader::GetData()
{
    return data_->GetData();
}

bool MemoryReader::IsEof()
{
    return position_ >= data_->GetCount();
}

} // namespace ph

#pragma once

#include "foundation/Data.h"
#include "foundation/IInputStream.h"
#include "foundation/Pointer.h"

#include <cstdint>

namespace ph {

// Reads a byte buffer it holds a reference to. Reads are all or nothing: a
// read of more bytes than are left moves to the end and delivers nothing.
class MemoryReader : public IInputStream {
public:
    // A null buffer reads as an empty stream.
    explicit MemoryReader(Data<char>* data);

    int Read(void* buffer, int count) override;
    int GetSize() override;
    // False when the position lies outside 0..size.
    bool Seek(int position) override;
    const char* GetData() override;
    int Tell() override { return static_cast<int>(position_); }
    bool IsEof() override;

private:
    Pointer<Data<char>> data_;
    uint32_t position_ = 0;
};

} // namespace ph

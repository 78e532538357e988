/*
 * Tests the MemoryReader over a reference-counted byte buffer. Reads deliver either every
 * requested byte or none, seeks stay within 0 to the size, the reader keeps its buffer alive with
 * a reference of its own, and a null buffer behaves as an empty one.
 */
#include "foundation/MemoryReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each new object starts with a count of 1 and its Pointer adds one, so the Release calls leave
// each Pointer as the sole owner.
ph::Pointer<ph::MemoryReader> ReaderOver(const std::string& bytes)
{
    ph::Pointer<ph::Data<char>> data(new ph::Data<char>(static_cast<uint32_t>(bytes.size())));
    data->Release();
    // A zero-length Data has no memory, so the copy is skipped for an empty string.
    if (!bytes.empty())
        std::memcpy(data->GetData(), bytes.data(), bytes.size());
    ph::Pointer<ph::MemoryReader> reader(new ph::MemoryReader(data.Get()));
    reader->Release();
    return reader;
}

} // namespace

TEST(MemoryReader, ReadsAllOrNothing)
{
    // delivered is what Read returns. A short read returns 0 and still moves the position to the
    // end, as in the start 4, count 4 row, while a count of zero or less leaves the position where
    // it was.
    const struct {
        int start;
        int count;
        int delivered;
        std::string bytes;
        int positionAfter;
    } cases[] = {
        {0, 4, 4, "abcd", 4},
        {4, 3, 3, "efg", 7},
        {0, 7, 7, "abcdefg", 7},
        {4, 4, 0, "", 7}, // 3 left: refused, and the position moves to the end
        {7, 1, 0, "", 7},
        {2, 0, 0, "", 2},
        {2, -1, 0, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", count " << c.count);
        auto reader = ReaderOver("abcdefg");
        ASSERT_TRUE(reader->Seek(c.start));
        char buffer[16] = {};
        EXPECT_EQ(reader->Read(buffer, c.count), c.delivered);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(c.delivered)), c.bytes);
        EXPECT_EQ(reader->Tell(), c.positionAfter);
        // The buffer is "abcdefg", so the end of the file is position 7.
        EXPECT_EQ(reader->IsEof(), c.positionAfter == 7);
    }
}

TEST(MemoryReader, SeeksOnlyWithinTheBuffer)
{
    auto reader = ReaderOver("abc");
    EXPECT_EQ(reader->GetSize(), 3);
    EXPECT_TRUE(reader->Seek(3));
    EXPECT_TRUE(reader->IsEof());
    // Seeking to the size is allowed and reaches the end; seeking past it or before 0 is refused,
    // and the position stays at 3.
    EXPECT_FALSE(reader->Seek(4));
    EXPECT_FALSE(reader->Seek(-1));
    EXPECT_EQ(reader->Tell(), 3);
    EXPECT_TRUE(reader->Seek(1));
    EXPECT_FALSE(reader->IsEof());
    // GetData gives the whole buffer whatever the position.
    EXPECT_EQ(std::string(reader->GetData(), 3), "abc");
}

TEST(MemoryReader, KeepsItsBufferAlive)
{
    ph::Data<char>* data = new ph::Data<char>(2);
    std::memcpy(data->GetData(), "xy", 2);
    ph::Pointer<ph::MemoryReader> reader(new ph::MemoryReader(data));
    reader->Release();
    data->Release(); // the reader's reference is now the only one
    EXPECT_EQ(data->GetRefCount(), 1);
    char buffer[2];
    EXPECT_EQ(reader->Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "xy");
}

TEST(MemoryReader, NullBufferReadsAsEmpty)
{
    ph::Pointer<ph::MemoryReader> reader(new ph::MemoryReader(nullptr));
    reader->Release();
    char byte;
    EXPECT_EQ(reader->GetSize(), 0);
    EXPECT_EQ(reader->Read(&byte, 1), 0);
    EXPECT_TRUE(reader->IsEof());
    EXPECT_TRUE(reader->testCheckSum());
}

/*
 * Tests that the memory reader and the file reader agree on the profile format: a length field
 * before each string's text, four-byte numbers, and a checksum trailer that testCheckSum verifies.
 * The suite is parameterized, and Open builds either a MemoryReader over a copied buffer or a
 * FileReader over a fresh file in the fixture's temporary folder, so each test body runs once for
 * each reader. Besides results, the tests check the read position after each call and that a
 * failed read leaves its output untouched.
 */
#include "foundation/Crc32.h"
#include "foundation/FileReader.h"
#include "foundation/MemoryReader.h"
#include "tests/foundation/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using testfiles::Bytes;

namespace {

// The profile of the string "hello" and the number 1.5, with its trailer.
const std::string kProfile = Bytes({0x05, 0x00, 0x00, 0x00, 'h', 'e', 'l', 'l', 'o', 0x00, 0x00,
                                    0xC0, 0x3F, 0xAD, 0x8B, 0x35, 0x38});

// Both readers must agree on the format: each case runs over a memory buffer
// and over a file on disk.
class IInputStreamTest : public testing::TestWithParam<const char*> {
protected:
    // The new stream is released as soon as the Pointer holds it, which leaves its lifetime to the
    // returned pointer.
    ph::Pointer<ph::IInputStream> Open(const std::string& bytes)
    {
        ph::IInputStream* stream;
        if (std::string(GetParam()) == "memory") {
            auto* data = new ph::Data<char>(static_cast<uint32_t>(bytes.size()));
            // The copy is skipped for an empty profile, where there are no bytes to copy.
            if (!bytes.empty())
                std::memcpy(data->GetData(), bytes.data(), bytes.size());
            stream = new ph::MemoryReader(data);
            // The test's own reference to the buffer is dropped once the reader has been given it.
            data->Release();
        } else {
            // Each call writes a new numbered file (stream1, stream2 and so on), so streams opened
            // in one test never share a file.
            const std::string path = folder_ / ("stream" + std::to_string(++files_));
            testfiles::WriteFile(path, bytes);
            auto* reader = new ph::FileReader(path);
            // EXPECT rather than ASSERT, since a fatal gtest assertion can only be used in a
            // function returning void.
            EXPECT_TRUE(reader->IsOpen());
            stream = reader;
        }
        ph::Pointer<ph::IInputStream> pointer(stream);
        stream->Release();
        return pointer;
    }

    testfiles::TempFolder folder_;
    int files_ = 0;
};

} // namespace

TEST_P(IInputStreamTest, ChecksumPassesOnlyForAnIntactTrailer)
{
    EXPECT_TRUE(Open(kProfile)->testCheckSum());
    // An empty stream counts as intact, yet streams of one to three bytes fail.
    EXPECT_TRUE(Open("")->testCheckSum()) << "an empty profile passes";
    for (const std::string& tooShort : {Bytes({0}), Bytes({0, 0}), Bytes({0, 0, 0})})
        EXPECT_FALSE(Open(tooShort)->testCheckSum()) << tooShort.size() << " bytes";

    // Flipping the lowest bit of any single byte, trailer included, must make the check fail.
    for (size_t i = 0; i < kProfile.size(); ++i) {
        std::string damaged = kProfile;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        EXPECT_FALSE(Open(damaged)->testCheckSum()) << "byte " << i << " changed";
    }
}

TEST_P(IInputStreamTest, ChecksumKeepsTheReadPosition)
{
    auto stream = Open(kProfile);
    // Starting past the length field at 4, the check must put the position back where it found it.
    ASSERT_TRUE(stream->Seek(4));
    EXPECT_TRUE(stream->testCheckSum());
    EXPECT_EQ(stream->Tell(), 4);
}

TEST_P(IInputStreamTest, ReadsTheFieldsBack)
{
    auto stream = Open(kProfile);
    std::string text;
    float number = 0;
    EXPECT_TRUE(ph::IInputStream::ReadString(stream.Get(), text));
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(stream->ReadNumber(number));
    EXPECT_EQ(number, 1.5f);
    // 13 is the length field, the five text bytes and the four-byte number: 4 + 5 + 4.
    EXPECT_EQ(stream->Tell(), 13);
}

TEST_P(IInputStreamTest, ReadStringFailsCleanlyOnBadLengths)
{
    // positionAfter shows that a failed read stops right after the length field at 4, while a
    // successful read consumes the whole declared length, 4 + 3 = 7, even when a zero byte ends
    // the text early.
    const struct {
        const char* what;
        std::string bytes;
        bool result;
        std::string text;
        int positionAfter;
    } cases[] = {
        {"complete", Bytes({3, 0, 0, 0, 'a', 'b', 'c', 'x'}), true, "abc", 7},
        {"text stops at a zero byte", Bytes({3, 0, 0, 0, 'a', 0, 'c'}), true, "a", 7},
        {"empty text", Bytes({0, 0, 0, 0, 'x'}), false, "unchanged", 4},
        {"body shorter than its length", Bytes({10, 0, 0, 0, 'a', 'b', 'c'}), false, "unchanged", 4},
        {"huge length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}), false, "unchanged", 4},
        {"length past the end by one", Bytes({2, 0, 0, 0, 'a'}), false, "unchanged", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stream = Open(c.bytes);
        // Preset so each case can show that a failed read leaves the text as it was.
        std::string text = "unchanged";
        EXPECT_EQ(ph::IInputStream::ReadString(stream.Get(), text), c.result);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(stream->Tell(), c.positionAfter);
    }

    std::string text = "unchanged";
    // A length field of only three bytes fails too, and a null stream is answered with false
    // rather than read.
    EXPECT_FALSE(ph::IInputStream::ReadString(Open(Bytes({5, 0, 0})).Get(), text))
        << "a truncated length";
    EXPECT_FALSE(ph::IInputStream::ReadString(nullptr, text));
    EXPECT_EQ(text, "unchanged");
}

TEST_P(IInputStreamTest, ReadNumberNeedsFourBytes)
{
    // Three bytes are too few: the call fails and the number keeps its earlier 7.
    float number = 7;
    EXPECT_FALSE(Open(Bytes({0x00, 0xC0, 0x3F}))->ReadNumber(number));
    EXPECT_EQ(number, 7);
}

// Runs each test once with "memory" and once with "file", the strings Open compares against.
INSTANTIATE_TEST_SUITE_P(Readers, IInputStreamTest, testing::Values("memory", "file"));

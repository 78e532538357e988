// WAV files whose chunk sizes cannot be right are refused before the sound
// library reads them: on some of them it never returns.

#include "platform/AudioSampleSource.h"
#include "platform/RiffLayout.h"
#include "tests/support/AudioTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using audiotest::Adopt;

// Binary mode keeps every byte as given, including NULs and line ends.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Little-endian 32-bit encoding, for example 16 becomes "\x10\0\0\0".
std::string Le32(uint32_t value)
{
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

// A one-channel 16-bit WAV with a LIST chunk before its samples.
std::string Wave(const std::string& listBody, uint32_t listSize, uint32_t entrySize)
{
    // The LIST payload: the "INFO" form type, then one ISFT entry whose size field is entrySize,
    // whatever the real length of listBody.
    std::string list = "INFO" + std::string("ISFT") + Le32(entrySize) + listBody;
    // A 16-byte fmt chunk. The second rate is the first times two bytes per frame, 8000 * 2 =
    // 16000, which fits one 16-bit channel.
    std::string fmt = "fmt " + Le32(16) + std::string("\x01\x00\x01\x00", 4) + Le32(8000) +
                      Le32(16000) + std::string("\x02\x00\x10\x00", 4);
    // 200 zero bytes make 100 silent samples.
    std::string samples(200, '\0');
    // listSize is written as given rather than measured, so a case can make the LIST header
    // disagree with the bytes that follow it.
    std::string body = "WAVE" + fmt + "LIST" + Le32(listSize) + list + "data" +
                       Le32(uint32_t(samples.size())) + samples;
    // The RIFF size counts everything after the size field itself, starting with "WAVE".
    return "RIFF" + Le32(uint32_t(body.size())) + body;
}

TEST(RiffLayoutTest, ChunksThatRunPastWhatEnclosesThemAreRefused)
{
    // The length is given explicitly because the string ends in a NUL that a plain C string would
    // drop.
    const std::string body("Lavf59.27.100\0", 14);
    // 4 for "INFO" plus 8 for the entry's id and size field plus 14 body bytes gives 26, exactly
    // the list's real length.
    const uint32_t listSize = uint32_t(4 + 8 + body.size());
    struct Case {
        const char* what;
        std::string bytes;
        bool fits;
    } cases[] = {
        {"a well-formed list", Wave(body, listSize, uint32_t(body.size())), true},
        {"an entry past its list", Wave(body, listSize, 0xFFFFFFDDu), false},
        {"a list past the file", Wave(body, 0x81Au, uint32_t(body.size())), false},
        {"not a RIFF file", "fLaC and more", true},
    };
    // One folder for all cases; each case overwrites the same sound.wav.
    audiotest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Path("sound.wav");
        WriteBytes(path, c.bytes);
        std::string problem;
        // problem carries the reason for a refusal and is printed when the result is wrong.
        EXPECT_EQ(platform::RiffLayoutFits(path, problem), c.fits) << problem;
        // A reason is filled in exactly when the layout is refused. A file that is not RIFF at all
        // passes with an empty reason.
        EXPECT_EQ(problem.empty(), c.fits);
    }
}

// The decoder must return at once rather than hang on this file.
TEST(RiffLayoutTest, AFileThatOnceHungTheDecoderFailsAtOnce)
{
    // Found by fuzzing: an INFO entry of size 0xFFFFFFDD inside a list that
    // also runs past the end of the file.
    static const unsigned char kBytes[] = {
        0x52, 0x49, 0x46, 0x46, 0x66, 0x03, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45, 0x66, 0x6d,
        0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xff, 0x1f, 0x01, 0x00,
        0x00, 0x63, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00, 0x4c, 0x49, 0x53, 0x54, 0x1a, 0x08,
        0x00, 0x00, 0x49, 0x4e, 0x46, 0x4f, 0x49, 0x53, 0x46, 0x54, 0x0e, 0x00, 0x00, 0x00,
        0x4c, 0x61, 0x76, 0x66, 0xcb, 0xbc, 0x2e, 0x32, 0x37, 0x2e, 0x31, 0x30, 0x30, 0x00,
        0x64, 0x61, 0x89, 0x9e, 0xdd, 0xff, 0xff, 0xff, 0xff, 0xff, 0x15, 0x00, 0x00, 0x00,
        0x54, 0x1a, 0x00, 0x00, 0x00, 0x49, 0x4e, 0x46, 0x4f, 0x49, 0x53, 0x46, 0x54, 0x0e,
        0x0a, 0x27, 0x00, 0x01, 0x06, 0xf2, 0x10, 0xfc, 0xf7, 0x02, 0xad, 0xf7, 0xd7, 0xe6,
    };
    audiotest::TempFolder folder;
    const std::string path = folder.Path("hang.wav");
    WriteBytes(path, std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes));
    // Open must give back null for this file instead of never returning.
    EXPECT_EQ(Adopt(AudioSampleSource::Open(path)), nullptr);
}

} // namespace

// Save profiles written and read by scripts in the player data folder of a
// started game.

#include "tests/game/RunningGameSupport.h"

#include "foundation/Crc32.h"
#include "tests/foundation/ScriptTestUtil.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

namespace gametest {
namespace {

using testfiles::Bytes;

// Appends the CRC-32 that ph::Crc32 computes over the full length of the bytes, least significant
// byte first, so a checksum of 0x11223344 adds the bytes 44 33 22 11; the tests build the profile
// files they expect this way.
std::string WithTrailer(const std::string& bytes)
{
    const uint32_t crc = ph::Crc32(static_cast<uint32_t>(bytes.size()), bytes.data());
    return bytes + Bytes({int(crc & 0xFF), int(crc >> 8 & 0xFF), int(crc >> 16 & 0xFF),
                          int(crc >> 24 & 0xFF)});
}

// Returns every entry name in the folder, including "." and ".." as readdir lists them, or an
// empty set when the folder cannot be opened; comparing two such sets shows whether any file was
// created or removed in between.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

class ProfileTest : public RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        // main.lua only defines a StartApplication that does nothing, so the chunks each test runs
        // are the only scripts that write or read profiles.
        AddScript("main.lua", "function StartApplication(app) end");
    }

    std::string DataFolder() { return application->GetUserDataFolder(); }
    // Names are appended straight to the data folder, so this relies on GetUserDataFolder ending
    // in a separator; the path checks below use the same concatenation.
    std::string Profile(const std::string& name) { return testfiles::ReadFile(DataFolder() + name); }
};

TEST_F(ProfileTest, FieldsAreWrittenAndReadBackByteForByte)
{
    RunIsolated([&] {
        Start();
        // An empty data folder would turn every profile name into a path relative to the working
        // folder, so the test stops here instead.
        ASSERT_FALSE(DataFolder().empty());
        // empty.sav is handed to Autorelease rather than Release and is only read in the next
        // chunk; nothing.sav is released without a single write.
        ASSERT_TRUE(RunLua(R"(
            local s = CreateProfileSerializer("one.sav")
            s:WriteString("moors")
            s:WriteNumber(1.5)
            s:Release()
            s = CreateProfileSerializer("pair.sav")
            s:SerializePair("moors", 1.5)
            s:Release()
            s = CreateProfileSerializer("empty.sav")
            s:WriteString("")
            s:WriteNumber(-2)
            s:Autorelease()
            CreateProfileSerializer("nothing.sav"):Release()
        )"));
        // A four-byte little-endian length of 5, the five letters, then four bytes for the number;
        // with the trailer that makes 4 + 5 + 4 + 4 = 17 bytes.
        const std::string fields = Bytes({5, 0, 0, 0}) + "moors" + Bytes({0, 0, 0xC0, 0x3F});
        EXPECT_EQ(Profile("one.sav"), WithTrailer(fields));
        EXPECT_EQ(Profile("one.sav").size(), 17u);
        // SerializePair writes exactly the same bytes as a WriteString followed by a WriteNumber.
        EXPECT_EQ(Profile("pair.sav"), Profile("one.sav"));
        // A stream released without writes leaves an empty file with no trailer; the next check
        // makes sure this empty result comes from a file that exists.
        EXPECT_EQ(Profile("nothing.sav"), "");
        EXPECT_TRUE(testfiles::FileExists(DataFolder() + "nothing.sav"));

        // In empty.sav the trailer follows the fields, so a third ReadNumber takes its four bytes
        // as a number and the reads after it are past the end; for nothing.sav testCheckSum shows
        // that an empty file counts as intact.
        ASSERT_TRUE(RunLua(R"(
            local s = CreateProfileDeserializer("one.sav")
            R1 = tostring(s:testCheckSum()) .. " " .. s:ReadString() .. " " .. s:ReadNumber()
            s:Release()
            s = CreateProfileDeserializer("empty.sav")
            local text, number = s:ReadString(), s:ReadNumber()
            s:ReadNumber() -- the trailer
            R2 = "[" .. text .. "] " .. number .. " " .. s:ReadNumber() .. " [" .. s:ReadString() .. "]"
            s:Release()
            s = CreateProfileDeserializer("nothing.sav")
            R3 = tostring(s:testCheckSum()) .. " " .. s:ReadNumber()
            s:Release()
        )"));
        EXPECT_EQ(test::GlobalText("R1"), "true moors 1.5");
        EXPECT_EQ(test::GlobalText("R2"), "[] -2 0 []") << "past the end: 0 and an empty text";
        EXPECT_EQ(test::GlobalText("R3"), "true 0");
    });
}

TEST_F(ProfileTest, MissingDamagedAndRefusedProfiles)
{
    RunIsolated([&] {
        Start();
        // Length 4, "door", four bytes for the number and the trailer, 16 bytes in all;
        // SerializePair("door", 1) writes the same bytes later.
        const std::string good = WithTrailer(Bytes({4, 0, 0, 0}) + "door" + Bytes({0, 0, 0x80, 0x3F}));
        // A copy in the test's own folder, outside the data folder, which the escaping names below
        // aim at.
        folder.AddFile("outside.sav", good);
        testfiles::WriteFile(DataFolder() + "good.sav", good);
        std::string flipped = good;
        // Index 6 is the third letter of "door" (indices 0 to 3 hold the length), so one flipped
        // bit changes the data but not the size and only the checksum can tell.
        flipped[6] ^= 0x20;
        testfiles::WriteFile(DataFolder() + "flipped.sav", flipped);
        // short.sav lacks the last trailer byte; tiny.sav is shorter than a whole trailer.
        testfiles::WriteFile(DataFolder() + "short.sav", good.substr(0, good.size() - 1));
        testfiles::WriteFile(DataFolder() + "tiny.sav", "ab");
        {
            // A missing profile gives nil and exactly one line, from the deserializer; deleting a
            // missing profile adds no line.
            test::LogCapture capture;
            ASSERT_TRUE(RunLua(R"(
                Missing = tostring(CreateProfileDeserializer("missing.sav"))
                DeleteProfileFile("missing.sav")
            )"));
            EXPECT_EQ(test::GlobalText("Missing"), "nil");
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines()[0], "file not found " + DataFolder() + "missing.sav");
        }
        ASSERT_TRUE(RunLua(R"(
            Checks = ""
            for _, name in ipairs({"good.sav", "flipped.sav", "short.sav", "tiny.sav"}) do
                local s = CreateProfileDeserializer(name)
                Checks = Checks .. name .. "=" .. tostring(s:testCheckSum()) .. " "
                s:Release()
            end
        )"));
        EXPECT_EQ(test::GlobalText("Checks"),
                  "good.sav=true flipped.sav=false short.sav=false tiny.sav=false ");

        // Names that would leave the data folder, or that a save could take for
        // its temporary file: each operation refuses them with an error line
        // and touches no file anywhere.
        const std::string data = DataFolder();
        const std::set<std::string> before = Names(data);
        const std::set<std::string> outsideBefore = Names(folder.path());
        const std::string outside = folder / "outside.sav";
        // The NUL name is built with an explicit length of 10 so the characters after "good.sav"
        // stay in the string.
        for (const std::string& name :
             {std::string(""), outside, std::string("../outside.sav"),
              std::string("saves/../../outside.sav"), std::string("..\\outside.sav"),
              std::string("a\\..\\..\\x"), std::string("good.sav\0x", 10),
              // A save of "good.sav" would take these for its temporary files.
              std::string("good.sav.tmp-000001"), std::string("saves\\slot.tmp-Ab12Cd")}) {
            SCOPED_TRACE(name);
            // The name reaches Lua as a global rather than pasted into the chunk, so quotes,
            // backslashes and the NUL need no escaping.
            luabind::globals(wf::ScriptEngine::Instance().GetState())["Name"] = name;
            test::LogCapture capture;
            // A refused serializer still returns a stream that takes a write and Release, since
            // the chunk must run without a Lua error.
            ASSERT_TRUE(RunLua(R"(
                local s = CreateProfileSerializer(Name)
                s:WriteString("overwritten")
                s:Release()
                Read = tostring(CreateProfileDeserializer(Name))
                DeleteProfileFile(Name)
            )"));
            EXPECT_EQ(test::GlobalText("Read"), "nil");
            // Three lines per name: one each for the serializer, the deserializer and the delete.
            EXPECT_EQ(capture.lines().size(), 3u);
            for (const std::string& line : capture.lines())
                EXPECT_NE(line.find("refused"), std::string::npos) << line;
        }
        // Unchanged listings and contents show that no refused operation created, removed or
        // overwrote anything inside or outside the data folder.
        EXPECT_EQ(Names(data), before);
        EXPECT_EQ(Names(folder.path()), outsideBefore);
        EXPECT_EQ(testfiles::ReadFile(outside), good);
        EXPECT_EQ(Profile("good.sav"), good);

        // Sub-folders inside the data folder are fine.
        folder.AddFolder(data.substr(folder.path().size()) + "saves");
        ASSERT_TRUE(RunLua(R"(
            local s = CreateProfileSerializer("saves/slot.sav")
            s:SerializePair("door", 1)
            s:Release()
            local r = CreateProfileDeserializer("saves/slot.sav")
            Slot = tostring(r:testCheckSum()) .. " " .. r:ReadString()
            r:Release()
            DeleteProfileFile("good.sav")
        )"));
        EXPECT_EQ(test::GlobalText("Slot"), "true door");
        // Byte for byte like good.sav, since both hold "door" and 1 under one trailer.
        EXPECT_EQ(Profile("saves/slot.sav"), good);
        // An ordinary name is deleted by DeleteProfileFile.
        EXPECT_FALSE(testfiles::FileExists(data + "good.sav"));
    });
}

// Names close to a save's temporary files are profiles like any other: a
// save of the profile they start with leaves them.
TEST_F(ProfileTest, ASaveRemovesNoProfileOfAnotherName)
{
    RunIsolated([&] {
        Start();
        // Unlike "good.sav.tmp-000001", whose suffix has six characters, these have an underscore,
        // five digits or seven digits; "slot" is written last, so its save runs while the other
        // three exist.
        ASSERT_TRUE(RunLua(R"(
            for _, name in ipairs({"slot.tmp-00_001", "slot.tmp-00001", "slot.tmp-0000001", "slot"}) do
                local s = CreateProfileSerializer(name)
                s:WriteString(name)
                s:Release()
            end
        )"));
        const std::set<std::string> names = Names(DataFolder());
        for (const char* name : {"slot.tmp-00_001", "slot.tmp-00001", "slot.tmp-0000001", "slot"})
            EXPECT_EQ(names.count(name), 1u) << name;
    });
}

// A profile far larger than any the game writes is damaged: it is not read
// (whole, for its checksum) but refused with a line, as if missing.
TEST_F(ProfileTest, AHugeProfileIsRefusedUnread)
{
    RunIsolated([&] {
        Start();
        // One byte past 16 MiB, and the largest signed 32-bit size; truncate gives the file that
        // length without writing any data.
        for (const off_t size : {off_t(16 * 1024 * 1024 + 1), off_t(2147483647)}) {
            SCOPED_TRACE(size);
            testfiles::WriteFile(DataFolder() + "huge.sav", "");
            ASSERT_EQ(truncate((DataFolder() + "huge.sav").c_str(), size), 0);
            test::LogCapture capture;
            // The deserializer gives nil with a single "too large" line, the way a missing profile
            // gives nil.
            ASSERT_TRUE(RunLua("Huge = tostring(CreateProfileDeserializer('huge.sav'))"));
            EXPECT_EQ(test::GlobalText("Huge"), "nil");
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_NE(capture.lines()[0].find("too large"), std::string::npos) << capture.lines()[0];
        }
    });
}

TEST_F(ProfileTest, ThePreviousProfileStaysUntilTheNewOneIsReleased)
{
    RunIsolated([&] {
        Start();
        // While Writer is still open, a reader of progress.sav sees the profile written before;
        // only Writer:Release replaces it, and the pcall at the end checks that the released
        // Writer raises an error.
        ASSERT_TRUE(RunLua(R"(
            local s = CreateProfileSerializer("progress.sav")
            s:SerializePair("key", 1)
            s:Release()
            Writer = CreateProfileSerializer("progress.sav")
            Writer:SerializePair("key", 0)
            Writer:SerializePair("door", 1)
            local r = CreateProfileDeserializer("progress.sav")
            Before = tostring(r:testCheckSum()) .. " " .. r:ReadString() .. " " .. r:ReadNumber()
            r:Release()
            Writer:Release()
            r = CreateProfileDeserializer("progress.sav")
            After = tostring(r:testCheckSum()) .. " " .. r:ReadString() .. " " .. r:ReadNumber() ..
                " " .. r:ReadString()
            r:Release()
            Gone, Message = pcall(function() Writer:WriteNumber(1) end)
        )"));
        EXPECT_EQ(test::GlobalText("Before"), "true key 1");
        // After the release the new profile holds both pairs in the order written, with the key's
        // new value.
        EXPECT_EQ(test::GlobalText("After"), "true key 0 door");
        EXPECT_EQ(test::GlobalText("Gone"), "false") << "a released stream is no longer usable";
    });
}

} // namespace
} // namespace gametest

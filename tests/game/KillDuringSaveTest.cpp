// The real program killed (SIGKILL) at scattered moments while it saves a
// profile over and over: whatever moment the kill hits, the profile on the
// disk is a whole one that passes its checksum, and the temporary files of
// the saves that were cut short do not pile up.

#include "tests/game/ProgramRunner.h"

#include "foundation/FileReader.h"
#include "foundation/Pointer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using programtest::kJournalLua;
using programtest::ProgramFolder;

const int kFields = 100;

// Reads the count the last profile holds and goes on counting, saving a
// profile of kFields pairs that all hold the count, ten times a frame. With
// FINAL_RUN set (by -e) it ends by itself after a few frames.
const std::string kSavingMain = std::string(kJournalLua) + R"(
function StartApplication(app)
    local count = 0
    local r = CreateProfileDeserializer("slot.sav")
    if r ~= nil then
        if r:testCheckSum() and r:ReadString() == "count" then
            count = r:ReadNumber()
        end
        r:Release()
    end
    note("start " .. count)
    local frames = 0
    local saver = CreateTimer(0, function()
        for _ = 1, 10 do
            count = count + 1
            local s = CreateProfileSerializer("slot.sav")
            s:SerializePair("count", count)
            for field = 1, )" + std::to_string(kFields) + R"( do
                s:SerializePair("field" .. field, count)
            end
            s:Release()
        end
        frames = frames + 1
        if FINAL_RUN and frames == 3 then
            app:PerformExit()
        end
    end)
    saver.cyclic = true
    app:Add(saver)
end
)";

struct Profile {
    bool checksum = false;
    bool whole = false;
    float count = -1.0f;
};

// Reads slot.sav as the scripts do; whole when every field holds the count.
Profile ReadProfile(const std::string& path)
{
    Profile profile;
    ph::Pointer<ph::FileReader> reader = ph::AdoptReference(new ph::FileReader(path));
    if (!reader->IsOpen())
        return profile;
    profile.checksum = reader->testCheckSum();
    ph::string name;
    if (!ph::IInputStream::ReadString(reader.Get(), name) || name != "count" ||
        !reader->ReadNumber(profile.count))
        return profile;
    profile.whole = true;
    for (int field = 1; field <= kFields; ++field) {
        float value = 0.0f;
        profile.whole = profile.whole && ph::IInputStream::ReadString(reader.Get(), name) &&
                        name == "field" + std::to_string(field) && reader->ReadNumber(value) &&
                        value == profile.count;
    }
    return profile;
}

std::vector<std::string> Leftovers(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind("slot.sav", 0) == 0 && name != "slot.sav")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// The count the last run read at its start, or -1 before it noted one.
float StartCount(const ProgramFolder& folder)
{
    const std::vector<std::string> journal = folder.Journal();
    for (auto line = journal.rbegin(); line != journal.rend(); ++line)
        if (line->rfind("start ", 0) == 0)
            return std::stof(line->substr(6));
    return -1.0f;
}

// Waits until the profile holds a count above `count`; false after a minute.
bool WaitForSaveAbove(const std::string& path, float count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Saves replace the file whole, so a read sees one save or another.
        if (testfiles::FileExists(path) && ReadProfile(path).count > count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(KillDuringSaveTest, TheLastWholeProfileSurvivesEveryKill)
{
    // Fixed, so that a failure comes back with the same delays.
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> delayMs(0, 400);

    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("main.lua", kSavingMain);
    const std::string profilePath = folder.PlayerFolder() + "slot.sav";

    const int kKills = 20;
    float lastCount = 0.0f;
    size_t journalLines = 0;
    for (int run = 0; run < kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Once this run has read the profile and is about to save, it is
        // killed after a delay. The first run waits for a save of its own
        // first, so that a whole profile exists however slow the machine.
        const programtest::ProgramResult result = folder.Run({}, {}, 120, [&](pid_t child) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (folder.Journal().size() == journalLines &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (run == 0)
                EXPECT_TRUE(WaitForSaveAbove(profilePath, 0.0f)) << "no save completed";
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            kill(child, SIGKILL);
        });
        EXPECT_EQ(result.signal, SIGKILL) << result.output;
        ASSERT_EQ(folder.Journal().size(), journalLines + 1)
            << "the run did not start\n" << result.output;
        ++journalLines;

        // The run started from the profile the run before it left.
        EXPECT_EQ(StartCount(folder), lastCount);
        if (!testfiles::FileExists(profilePath))
            continue; // killed before its first save was in place
        const Profile profile = ReadProfile(profilePath);
        EXPECT_TRUE(profile.checksum);
        EXPECT_TRUE(profile.whole);
        EXPECT_GE(profile.count, lastCount);
        lastCount = profile.count;
        // A save cut short may leave its own temporary file; earlier ones are gone.
        EXPECT_LE(Leftovers(folder.PlayerFolder()).size(), 1u);
    }
    EXPECT_GT(lastCount, 0.0f) << "no save completed in any run";

    // A run that ends by itself reads the last profile, saves on and leaves
    // nothing else behind.
    const programtest::ProgramResult result = folder.Run({"-e", "FINAL_RUN = true"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(StartCount(folder), lastCount);
    const Profile last = ReadProfile(profilePath);
    EXPECT_TRUE(last.checksum && last.whole);
    EXPECT_EQ(last.count, lastCount + 30);
    EXPECT_TRUE(Leftovers(folder.PlayerFolder()).empty());
}

} // namespace

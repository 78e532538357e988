// The demo keeps the player's progress in the study in a save profile: a
// later visit starts where the player left, and a deleted or damaged profile
// starts the study afresh.

#include "tests/game/DemoPlaySupport.h"

#include "tests/foundation/ScriptTestUtil.h"

#include <string>
#include <vector>

namespace gametest {
namespace {

using platform::MessageType;

class ProgressTest : public DemoPlayTest {
protected:
    // A key skips the intro movie in the first frame.
    void StartDemo()
    {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        PushKey(MessageType::KeyDown, ENGINE_KEY_SPACE);
    }

    std::string ProfilePath() { return application->GetUserDataFolder() + "progress.sav"; }

    // The progress as the profile holds it now.
    std::string Saved()
    {
        if (!RunLua("local p = LoadProgress() "
                    "Saved = 'key ' .. tostring(p.keyFound) .. ' door ' .. tostring(p.doorOpened)"))
            return "<error>";
        return test::GlobalText("Saved");
    }

    // From the title into the study; then the door is tried before anything
    // else, in tenths of a second. Answers the screens seen.
    std::string EnterStudyAndTryTheDoor()
    {
        std::string screens;
        RunFrames(30, [&](int frame) {
            clock.Advance(100);
            if (frame == 4)
                Click(512, 400); // the title, once the intro has faded out
            if (frame == 8) {
                screens += TopScreen();
                Click(690, 432); // the door
            }
            if (frame == 28)
                screens += " " + TopScreen();
        });
        return screens;
    }

    // The puzzle from a study where nothing was found yet.
    void FindTheKeyAndOpenTheDoor()
    {
        RunFrames(40, [&](int frame) {
            clock.Advance(100);
            if (frame == 1)
                Click(300, 600); // the chest opens
            if (frame == 11)
                Click(300, 520); // the key
            if (frame == 21)
                Click(690, 432); // the door opens
        });
    }
};

TEST_F(ProgressTest, AFoundKeyIsStillInHandWhenTheStudyOpensAgain)
{
    RunIsolated([&] {
        StartDemo();
        ASSERT_TRUE(RunLua("SaveProgress({ keyFound = true })"));
        EXPECT_EQ(Saved(), "key true door false");
        EXPECT_EQ(EnterStudyAndTryTheDoor(), "study garden") << "the door opens with the kept key";
        EXPECT_EQ(Saved(), "key true door true");
    });
}

TEST_F(ProgressTest, ADeletedProfileStartsTheStudyAfresh)
{
    RunIsolated([&] {
        StartDemo();
        ASSERT_TRUE(RunLua("SaveProgress({ keyFound = true }) DeleteProfileFile(PROGRESS_PROFILE)"));
        ASSERT_FALSE(testfiles::FileExists(ProfilePath()));
        EXPECT_EQ(EnterStudyAndTryTheDoor(), "study study") << "the door is locked";
        EXPECT_TRUE(SaveFrame("vellmoor_study_afresh.png"));
        EXPECT_EQ(Saved(), "key false door false");

        FindTheKeyAndOpenTheDoor();
        EXPECT_EQ(TopScreen(), "garden");
        EXPECT_EQ(Saved(), "key true door true");
    });
}

TEST_F(ProgressTest, ADamagedProfileStartsTheStudyAfresh)
{
    RunIsolated([&] {
        StartDemo();
        ASSERT_TRUE(RunLua("SaveProgress({ keyFound = true, doorOpened = true })"));
        const std::string good = testfiles::ReadFile(ProfilePath());
        ASSERT_EQ(Saved(), "key true door true");

        // Every kind of damage reads as no progress at all.
        const std::vector<std::pair<const char*, std::string>> damaged = {
            {"one bit flipped", good.substr(0, 9) + char(good[9] ^ 1) + good.substr(10)},
            {"cut short", good.substr(0, good.size() - 5)},
            {"empty", ""},
            {"a few bytes", "sav"},
        };
        for (const auto& [what, bytes] : damaged) {
            SCOPED_TRACE(what);
            testfiles::WriteFile(ProfilePath(), bytes);
            EXPECT_EQ(Saved(), "key false door false");
        }
        // A checksummed profile of something else, or one whose count was
        // changed, does not bring progress either.
        ASSERT_TRUE(RunLua(R"(
            local s = CreateProfileSerializer(PROGRESS_PROFILE)
            s:SerializePair("another game", 1)
            s:SerializePair("keyFound", 1)
            s:Release()
        )"));
        EXPECT_EQ(Saved(), "key false door false");
        ASSERT_TRUE(RunLua(R"(
            local s = CreateProfileSerializer(PROGRESS_PROFILE)
            s:SerializePair("vellmoor progress", 1)
            s:WriteNumber(1e9)
            s:SerializePair("keyFound", 1)
            s:Release()
        )"));
        EXPECT_EQ(Saved(), "key true door false") << "a huge count reads only what is there";

        testfiles::WriteFile(ProfilePath(), damaged[0].second);
        EXPECT_EQ(EnterStudyAndTryTheDoor(), "study study") << "the door is locked";
        FindTheKeyAndOpenTheDoor();
        EXPECT_EQ(TopScreen(), "garden");
        EXPECT_EQ(testfiles::ReadFile(ProfilePath()), good) << "saved anew, whole";
    });
}

// A read that fails in a way no check foresaw (out of memory, say) must not
// stop the study from loading: the game goes on afresh.
TEST_F(ProgressTest, AFailingReadOfTheProfileStartsTheStudyAfresh)
{
    RunIsolated([&] {
        StartDemo();
        ASSERT_TRUE(RunLua(R"(
            SaveProgress({ keyFound = true, doorOpened = true })
            OpenProfile = CreateProfileDeserializer
            Failures = {
                opening = function() error("not enough memory") end,
                -- The profile opens; every read of it fails.
                reading = function(name)
                    local stream = OpenProfile(name)
                    return setmetatable({}, { __index = function(_, method)
                        if method == "Release" then
                            return function() stream:Release() end
                        end
                        return function() error("not enough memory") end
                    end })
                end,
            }
        )"));
        for (const char* failure : {"opening", "reading"}) {
            SCOPED_TRACE(failure);
            ASSERT_TRUE(RunLua(std::string("CreateProfileDeserializer = Failures.") + failure));
            EXPECT_EQ(Saved(), "key false door false");
        }
        EXPECT_EQ(EnterStudyAndTryTheDoor(), "study study") << "the door is locked";
    });
}

} // namespace
} // namespace gametest

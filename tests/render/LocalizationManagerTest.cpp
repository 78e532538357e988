// The texts store: the current table with the program's own texts in front,
// named tables, and the texts document, from C++ and from Lua.
#include "render/LocalizationBindings.h"
#include "render/LocalizationManager.h"

#include "engine/Engine.h"
#include "foundation/FileSystem.h"
#include "tests/foundation/FileTestSupport.h"
#include "tests/foundation/ScriptTestUtil.h"
#include "tests/support/FreshProgramCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kNoSoundCard = "Sound card not detected. The game will continue without audio.";
const char* const kForcingFullScreen =
    "Your screen resolution is not supported for windowed game mode.\n"
    "Game will be automatically switched to full screen.";

const std::string kTexts = R"(<?xml version="1.0" encoding="UTF-8"?>
<Texts>
  <Text Id="game_title"><EN>The Hollow Bell</EN><DE>Die hohle Glocke</DE></Text>
  <Entry Id="menu_start"><EN>Start &amp; play</EN></Entry>
  <Text Id="only_german"><DE>Nur deutsch</DE></Text>
  <Text Id="empty"><EN/></Text>
  <Text Id="cdata"><EN><![CDATA[<b>bold</b>]]></EN></Text>
</Texts>
)";

// The first use of the store in a process.
TEST(LocalizationManagerStart, FirstUseHoldsOnlyTheProgramTexts)
{
    // The store lives for the whole process: each test gets a fresh one.
    apptest::RunInFreshProgramCopy(
        [&] {
            testfiles::LogCapture log;
            wf::LocalizationManager& store = wf::LocalizationManager::Instance();
            // The start-up table has an empty file name, which is never a file.
            EXPECT_EQ(log.lines(), std::vector<std::string>{"file not found "});
            EXPECT_EQ(store.GetLocalizedString("NO_SOUND_CARD"), kNoSoundCard);
            EXPECT_EQ(store.GetLocalizedString("OTHER"), "$OTHER");
            EXPECT_EQ(store.GetStringFromXml("game_title"), "INVALID_XML_FILE");
            EXPECT_EQ(store.GetLanguage(), "EN");
        },
        [] {});
}

// Table files are read through the file system from its base path, the texts
// document from the engine's program folder: both point at one private
// folder while a test runs. The store itself lives for the whole process, so
// the tests use it only inside their fresh program copy.
class LocalizationManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousBase_ = ph::FileSystem::Instance()->GetBasePath();
        ph::FileSystem::Instance()->SetBasePath(folder.path());
        engine_ = Engine_Create();
        ASSERT_NE(engine_, nullptr);
        const char* programFolder = engine_->System_GetStateString(ENGINE_APPPATH);
        previousProgramFolder_ = programFolder ? programFolder : "";
        engine_->System_SetStateString(ENGINE_APPPATH, folder.path().c_str());
    }

    void TearDown() override
    {
        engine_->System_SetStateString(ENGINE_APPPATH, previousProgramFolder_.c_str());
        engine_->Release();
        ph::FileSystem::Instance()->SetBasePath(previousBase_);
    }

    static wf::LocalizationManager& store() { return wf::LocalizationManager::Instance(); }

    testfiles::TempFolder folder;

private:
    Engine* engine_ = nullptr;
    std::string previousBase_;
    std::string previousProgramFolder_;
};

TEST_F(LocalizationManagerTest, ProgramTextsAnswerBeforeTheTableFile)
{
    // The store lives for the whole process: each test gets a fresh one.
    apptest::RunInFreshProgramCopy(
        [&] {
            folder.AddFile("data/strings.txt", "[ENGSTRINGTABLE]\n"
                                               "WARNING=\"Not the program's warning\"\n"
                                               "HELLO=\"Hello there\"\n");
            store(); // its own start-up line comes before the capture
            testfiles::LogCapture log;
            store().SetStringTable("");
            EXPECT_EQ(log.lines(), std::vector<std::string>{"file not found "});
            EXPECT_EQ(store().GetLocalizedString("NO_SOUND_CARD"), kNoSoundCard);
            EXPECT_EQ(store().GetLocalizedString("FORCING_FULLSCREEN"), kForcingFullScreen);
            EXPECT_EQ(store().GetLocalizedString("HELLO"), "$HELLO");

            store().SetStringTable("data/strings.txt");
            EXPECT_EQ(store().GetLocalizedString("WARNING"), "Warning!");
            EXPECT_EQ(store().GetLocalizedString("CANNOT_SWITCH_WINDOWED"),
                      "The game cannot be switched to windowed mode\n"
                      "because your screen resolution is not supported.");
            EXPECT_EQ(store().GetLocalizedString("HELLO"), "Hello there");
            EXPECT_EQ(store().GetLocalizedString("hello"), "$hello");

            // A folder of that name is not a table; the program's texts stay.
            folder.AddFolder("tables");
            store().SetStringTable("tables");
            EXPECT_EQ(log.lines().back(), "file not found tables");
            EXPECT_EQ(store().GetLocalizedString("HELLO"), "$HELLO");
            EXPECT_EQ(store().GetLocalizedString("WARNING"), "Warning!");
        },
        [&] { folder.RemoveAll(); });
}

TEST_F(LocalizationManagerTest, NamedTablesAreLookedUpByName)
{
    // The store lives for the whole process: each test gets a fresh one.
    apptest::RunInFreshProgramCopy(
        [&] {
            folder.AddFile("menu.txt", "[ENGSTRINGTABLE]\nSTART=\"Begin\"\n");
            folder.AddFile("menu2.txt", "[ENGSTRINGTABLE]\nSTART=\"Begin again\"\n");

            EXPECT_EQ(store().GetLocalizedString("START", "never-loaded"), "$|never-loaded|");
            store().SetNamedStringTable("menu.txt", "menu");
            EXPECT_EQ(store().GetLocalizedString("START", "menu"), "Begin");
            EXPECT_EQ(store().GetLocalizedString("QUIT", "menu"), "|menu|$QUIT");
            // Named tables hold no program texts.
            EXPECT_EQ(store().GetLocalizedString("WARNING", "menu"), "|menu|$WARNING");

            store().SetNamedStringTable("menu2.txt", "menu");
            EXPECT_EQ(store().GetLocalizedString("START", "menu"), "Begin again");
            // A missing file still makes an (empty) table of that name.
            store().SetNamedStringTable("missing.txt", "menu");
            EXPECT_EQ(store().GetLocalizedString("START", "menu"), "|menu|$START");
        },
        [&] { folder.RemoveAll(); });
}

TEST_F(LocalizationManagerTest, TextsDocumentAnswersInTheCurrentLanguage)
{
    // The store lives for the whole process: each test gets a fresh one.
    apptest::RunInFreshProgramCopy(
        [&] {
            folder.AddFile("texts.xml", kTexts);
            ASSERT_TRUE(store().SetTextXml("texts.xml"));

            const struct {
                const char* key;
                const char* expected;
            } cases[] = {
                {"game_title", "The Hollow Bell"},
                {"menu_start", "Start & play"}, // any element name; entities expanded
                {"only_german", "NO_LACALIZATION|only_german"},
                {"missing_key", "$missing_key"},
                {"GAME_TITLE", "$GAME_TITLE"}, // keys are exact
                {"empty", ""},
                {"cdata", "<b>bold</b>"},
            };
            for (const auto& c : cases)
                EXPECT_EQ(store().GetStringFromXml(c.key), c.expected) << c.key;

            // Texts already found keep their language; the others follow the change.
            store().SetLanguage("DE");
            EXPECT_EQ(store().GetStringFromXml("game_title"), "The Hollow Bell");
            EXPECT_EQ(store().GetStringFromXml("only_german"), "Nur deutsch");
            EXPECT_EQ(store().GetStringFromXml("menu_start"), "Start & play");

            // Loading a document empties the cache.
            ASSERT_TRUE(store().SetTextXml("texts.xml"));
            EXPECT_EQ(store().GetStringFromXml("game_title"), "Die hohle Glocke");
            EXPECT_EQ(store().GetStringFromXml("menu_start"), "NO_LACALIZATION|menu_start");
        },
        [&] { folder.RemoveAll(); });
}

TEST_F(LocalizationManagerTest, MissingOrMalformedDocumentsGiveThePlaceholder)
{
    // The store lives for the whole process: each test gets a fresh one.
    apptest::RunInFreshProgramCopy(
        [&] {
            folder.AddFile("texts.xml", kTexts);
            folder.AddFile("broken.xml", "<Texts><Text Id=\"game_title\"><EN>Title</EN></Texts>");
            folder.AddFile("wrong-root.xml", "<Strings><Text Id=\"game_title\"><EN>T</EN></Text></Strings>");

            ASSERT_TRUE(store().SetTextXml("texts.xml"));
            EXPECT_EQ(store().GetStringFromXml("game_title"), "The Hollow Bell");
            folder.AddFolder("folder.xml");
            // An empty name names the program folder itself.
            for (const char* file : {"broken.xml", "missing.xml", "folder.xml", ""}) {
                testfiles::LogCapture log;
                EXPECT_FALSE(store().SetTextXml(file)) << file;
                EXPECT_EQ(store().GetStringFromXml("game_title"), "INVALID_XML_FILE") << file;
                ASSERT_EQ(log.lines().size(), 1u) << file;
                EXPECT_EQ(log.lines()[0].rfind("Texts file '" + folder / file + "' cannot be read: ", 0), 0u)
                    << log.lines()[0];
            }
            // A document without "Texts" at its top loads but holds no texts.
            EXPECT_TRUE(store().SetTextXml("wrong-root.xml"));
            EXPECT_EQ(store().GetStringFromXml("game_title"), "$game_title");
        },
        [&] { folder.RemoveAll(); });
}

TEST_F(LocalizationManagerTest, DocumentPathsHaveNoLengthLimit)
{
    // The store lives for the whole process: each test gets a fresh one.
    apptest::RunInFreshProgramCopy(
        [&] {
            // Deeper than any 255-character path buffer.
            std::string deep;
            for (int i = 0; i < 6; ++i)
                deep += std::string(60, static_cast<char>('a' + i)) + "/";
            folder.AddFile(deep + "texts.xml", kTexts);
            ASSERT_GT(folder.path().size() + deep.size(), 300u);
            ASSERT_TRUE(store().SetTextXml(deep + "texts.xml"));
            EXPECT_EQ(store().GetStringFromXml("game_title"), "The Hollow Bell");
        },
        [&] { folder.RemoveAll(); });
}

TEST_F(LocalizationManagerTest, ScriptsUseTheStoreThroughFiveNames)
{
    // The store lives for the whole process: each test gets a fresh one.
    apptest::RunInFreshProgramCopy(
        [&] {
            static const bool registered = RegisterLocalizationBindings(test::State());
            ASSERT_TRUE(registered);
            folder.AddFile("strings.txt", "[ENGSTRINGTABLE]\nHELLO=\"Hello\"\n");
            folder.AddFile("menu.txt", "[ENGSTRINGTABLE]\nSTART=\"Begin\"\n");
            folder.AddFile("texts.xml", kTexts);

            ASSERT_TRUE(test::RunLua("SetStringTable('strings.txt')\n"
                                     "SetNamedStringTable('menu.txt', 'menu')\n"
                                     "luaHello = GetLocalizedString('HELLO')\n"
                                     "luaWarning = GetLocalizedString('WARNING')\n"
                                     "luaMissing = GetLocalizedString('NOPE')\n"
                                     "luaStart = GetLocalizedString('START', 'menu')\n"
                                     "luaNoTable = GetLocalizedString('START', 'other')\n"
                                     "luaLoaded = SetTextXml('texts.xml')\n"
                                     "luaTitle = GetStringFromXml('game_title')\n"
                                     "luaBroken = SetTextXml('missing.xml')\n"
                                     "luaInvalid = GetStringFromXml('game_title')\n"
                                     "luaFolder = SetTextXml('')\n"));
            EXPECT_EQ(test::GlobalText("luaHello"), "Hello");
            EXPECT_EQ(test::GlobalText("luaWarning"), "Warning!");
            EXPECT_EQ(test::GlobalText("luaMissing"), "$NOPE");
            EXPECT_EQ(test::GlobalText("luaStart"), "Begin");
            EXPECT_EQ(test::GlobalText("luaNoTable"), "$|other|");
            EXPECT_EQ(test::GlobalText("luaLoaded"), "true");
            EXPECT_EQ(test::GlobalText("luaTitle"), "The Hollow Bell");
            EXPECT_EQ(test::GlobalText("luaBroken"), "false");
            EXPECT_EQ(test::GlobalText("luaInvalid"), "INVALID_XML_FILE");
            EXPECT_EQ(test::GlobalText("luaFolder"), "false");

            // Wrong arguments are script errors, logged; nothing crashes.
            testfiles::LogCapture log;
            EXPECT_FALSE(test::RunLua("GetLocalizedString()"));
            EXPECT_FALSE(test::RunLua("SetTextXml({})"));
            EXPECT_FALSE(test::RunLua("GetStringFromXml(nil)"));
            EXPECT_EQ(log.lines().size(), 3u);
        },
        [&] { folder.RemoveAll(); });
}

} // namespace

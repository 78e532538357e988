// "FillCredits" against script objects that record the calls they get.

#include "tests/game/GameScriptSupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace gametest {
namespace {

// Records each call as "<kind> <argument>" in T.calls; the variants lack a
// method or fail on their third line.
const char* const kRecorders = R"(
T.calls = {}
class 'CreditsRecorder'
function CreditsRecorder:__init() end
function CreditsRecorder:addImage(path) T.calls[#T.calls + 1] = "image " .. path end
function CreditsRecorder:addSpace() T.calls[#T.calls + 1] = "space" end
function CreditsRecorder:addTitle(text) T.calls[#T.calls + 1] = "title " .. text end
function CreditsRecorder:addHeading2(text) T.calls[#T.calls + 1] = "line " .. text end

class 'UntitledRecorder'
function UntitledRecorder:__init() end
UntitledRecorder.addImage = CreditsRecorder.addImage
UntitledRecorder.addSpace = CreditsRecorder.addSpace
UntitledRecorder.addHeading2 = CreditsRecorder.addHeading2

class 'FailingRecorder' (CreditsRecorder)
function FailingRecorder:__init() CreditsRecorder.__init(self) self.lines = 0 end
function FailingRecorder:addHeading2(text)
    self.lines = self.lines + 1
    if self.lines == 3 then error("the list is full") end
    CreditsRecorder.addHeading2(self, text)
end

-- A plain table with every method still gets no call.
T.table = {}
for _, name in ipairs({"addImage", "addSpace", "addTitle", "addHeading2"}) do
    T.table[name] = CreditsRecorder[name]
end
)";

class CreditsTest : public GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        // The recorder classes are defined before each test, and the test stops if that script
        // fails.
        ASSERT_TRUE(Run(kRecorders));
    }

    // T.calls is a Lua array, so it is read by 1-based index after its length is taken from the
    // script's text output.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> calls;
        const int count = static_cast<int>(std::stod(Text("#T.calls")));
        for (int i = 1; i <= count; ++i)
            calls.push_back(Text("T.calls[" + std::to_string(i) + "]"));
        return calls;
    }

    // Each call's kind alone: "image", "space", "title" or "line".
    static std::vector<std::string> Kinds(const std::vector<std::string>& calls)
    {
        std::vector<std::string> kinds;
        for (const std::string& call : calls)
            kinds.push_back(call.substr(0, call.find(' ')));
        return kinds;
    }
};

TEST_F(CreditsTest, ACompleteListGetsTheImagesAndEighteenSectionsInOrder)
{
    EXPECT_EQ(Text("FillCredits(CreditsRecorder())"), "true");
    const std::vector<std::string> calls = Calls();
    // 2 images + 18 spaces + 16 titles + 59 lines + 3 trailing spaces + 1 trailing line = 99.
    ASSERT_EQ(calls.size(), 99u);
    EXPECT_EQ(calls[0], "image data/textures/gui/main_menu/Logo.png");
    EXPECT_EQ(calls[1], "image data/textures/gui/main_menu/lable2.png");

    // Lines per section; the twelfth and thirteenth (the music) have no title.
    const int linesPerSection[18] = {1, 1, 2, 1, 11, 1, 4, 4, 1, 4, 7, 3, 3, 1, 2, 5, 1, 7};
    std::vector<std::string> expected = {"image", "image"};
    for (int section = 1; section <= 18; ++section) {
        expected.push_back("space");
        if (section != 12 && section != 13)
            expected.push_back("title");
        expected.insert(expected.end(), linesPerSection[section - 1], "line");
    }
    expected.insert(expected.end(), {"space", "space", "space", "line"});
    EXPECT_EQ(Kinds(calls), expected);

    for (const std::string& call : calls)
        if (call != "space")
            EXPECT_GT(call.size(), call.find(' ') + 1) << "a text is empty";
}

TEST_F(CreditsTest, ValuesThatAreNoUserdataGetNoCall)
{
    // Numbers, strings, a plain table holding every method, nil, booleans and functions all return
    // false without recording anything.
    for (const char* value : {"42", "'credits'", "T.table", "nil", "true", "print"}) {
        EXPECT_EQ(Text(std::string("FillCredits(") + value + ")"), "false") << value;
        EXPECT_TRUE(Calls().empty()) << value;
    }
}

TEST_F(CreditsTest, AFailingCallEndsTheFillingAndKeepsWhatWasAdded)
{
    struct Case {
        const char* list;
        std::vector<std::string> kinds;
    };
    // UntitledRecorder has no addTitle, so it fails at the first title. FailingRecorder raises on
    // its third addHeading2 before recording, so the list ends with the third section's title.
    const Case cases[] = {
        {"UntitledRecorder()", {"image", "image", "space"}},
        // Sections one and two, then the third's title and its first line.
        {"FailingRecorder()",
         {"image", "image", "space", "title", "line", "space", "title", "line", "space", "title"}},
    };
    for (const Case& c : cases) {
        // Calls reads all of T.calls, so it is emptied before each case.
        ASSERT_TRUE(Run("T.calls = {}"));
        test::LogCapture log;
        EXPECT_EQ(Text(std::string("FillCredits(") + c.list + ")"), "false") << c.list;
        EXPECT_EQ(Kinds(Calls()), c.kinds) << c.list;
        EXPECT_FALSE(log.lines().empty()) << "the Lua error is logged";
    }
}

TEST_F(CreditsTest, ALightUserdataIsTriedAndFailsWithoutHarm)
{
    lua_State* L = test::State();
    static int somewhere = 0;
    // The light userdata is stored as T.light so the script can pass it, and the T table is then
    // popped to leave the stack as it was.
    lua_getglobal(L, "T");
    lua_pushlightuserdata(L, &somewhere);
    lua_setfield(L, -2, "light");
    lua_pop(L, 1);
    test::LogCapture log;
    // FillCredits tries the light userdata, returns false and records no calls.
    EXPECT_EQ(Text("FillCredits(T.light)"), "false");
    EXPECT_TRUE(Calls().empty());
}

} // namespace
} // namespace gametest

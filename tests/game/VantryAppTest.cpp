// The game's application running in the test program: key input through the
// screens of the main stack, clicks on a screen's tracked objects, the
// scripts' message box, and the game's script functions.

#include "tests/game/RunningGameSupport.h"

#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"
#include "tests/foundation/ScriptTestUtil.h"

namespace gametest {
namespace {

using platform::MessageType;

// Scripts note into JOURNAL; Journal() reads it back as one line.
const char* const kJournal = R"(
JOURNAL = {}
function note(text) JOURNAL[#JOURNAL + 1] = tostring(text) end
class 'Keys' (Screen)
function Keys:__init(name, takes) Screen.__init(self, name) self.takes = takes end
function Keys:onKeyDown(key) note(self:GetName() .. ":" .. key) return self.takes end
function onKeyDown(app, key) note("app:" .. key) end
)";

// Fixture over RunningGameTest whose only addition is Journal(), so each test can compare
// everything its scripts noted as one string.
class VantryAppTest : public RunningGameTest {
protected:
    // Joins the JOURNAL table inside Lua into a global, because GlobalText reads a global's value;
    // entries are separated by single spaces and a journal with no notes comes back empty.
    std::string Journal()
    {
        RunLua("JOURNAL_TEXT = table.concat(JOURNAL, ' ')");
        return test::GlobalText("JOURNAL_TEXT");
    }
};

// Keys:onKeyDown returns the screen's takes flag: "a" (true) keeps its keys, "b" (false) hands
// them on. The expected journal shows that only the top screen is asked, so B (66) goes from b
// straight to the application's onKeyDown and never to a below it.
TEST_F(VantryAppTest, KeysGoToTheTopScreenOfTheMainStackThenToTheApplication)
{
    // StartApplication leaves "a" alone on the main stack, so the first key meets a taking screen.
    AddScript("main.lua", std::string(kJournal) + R"(
function StartApplication(app) app:getMainScreenStack():Push(Keys("a", true)) end
)");
    RunIsolated([&] {
        Start();
        // Key codes in the journal are the letters' character codes: 'A' is 65, so the four keys
        // appear as 65, 66, 67 and 68.
        RunFrames(12, [&](int frame) {
            switch (frame) {
            case 1: PushKey(MessageType::KeyDown, 'A'); break;
            case 3: RunLua("GetApplication():getMainScreenStack():Push(Keys('b', false))"); break;
            case 4: PushKey(MessageType::KeyDown, 'B'); break;
            case 6: RunLua("GetApplication():getMainScreenStack():Pop()"); break;
            case 7: PushKey(MessageType::KeyDown, 'C'); break;
            // The full collection right after Clear means the key in frame 10 is sent once the
            // cleared screens' Lua objects may be gone; the journal expects it only at the
            // application.
            case 9: RunLua("GetApplication():getMainScreenStack():Clear() collectgarbage()"); break;
            case 10: PushKey(MessageType::KeyDown, 'D'); break;
            default: break;
            }
        });
        // b declines and the key goes on to the application; after the clear
        // (its screens are gone) keys reach the application directly.
        EXPECT_EQ(Journal(), "a:65 b:66 app:66 a:67 app:68");
    });
}

// Desk places two objects at (300, 300) and (600, 300). Its down handler destroys "stone" and
// forces a collection, and the journal still expects "up:stone", so the release in the same frame
// must be given the element that was pressed.
TEST_F(VantryAppTest, AClickOnATrackedObjectReachesItsScreenWithTheObject)
{
    // Desk:Load builds both objects from this texture, so it must be in the test's data folder
    // before Start.
    CopyFromSource("data/textures/note.png");
    AddScript("main.lua", std::string(kJournal) + R"(
class 'Desk' (Screen)
function Desk:__init() Screen.__init(self, "desk") end
function Desk:Load()
    self:CreateObject("note", Animation("data/textures/note"), 300, 300, 1, 0, 1, 1)
    self:CreateObject("stone", Animation("data/textures/note"), 600, 300, 1, 0, 1, 1)
    return true
end
function Desk:onLeftMouseDown(x, y)
    local element = self:GetElementUnderMouse()
    note("down:" .. element:GetName() .. "@" .. x .. "," .. y)
    -- Taken away at once; the release in the same frame still asks for it.
    if element:GetName() == "stone" then element:Destroy() collectgarbage() end
    return true
end
function Desk:onLeftMouseUp(x, y) note("up:" .. self:GetElementUnderMouse():GetName()) return false end
function StartApplication(app) app:getMainScreenStack():Push(Desk()) end
)");
    RunIsolated([&] {
        Start();
        RunFrames(12, [&](int frame) {
            switch (frame) {
            // Each press is preceded by a move to the same point, because the handlers ask
            // GetElementUnderMouse rather than using the coordinates they are given.
            case 1: PushMouse(MessageType::MouseMove, 300, 300); break;
            case 3:
                // Press and release are queued in one frame, the case where the stone is destroyed
                // between the two handlers.
                PushMouse(MessageType::ButtonDown, 300, 300, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 300, 300, platform::kButtonLeft);
                break;
            // Where the screen has no object, the screen takes no click.
            case 5: PushMouse(MessageType::MouseMove, 900, 700); break;
            case 7: PushMouse(MessageType::ButtonDown, 900, 700, platform::kButtonLeft); break;
            case 8: PushMouse(MessageType::MouseMove, 600, 300); break;
            case 10:
                PushMouse(MessageType::ButtonDown, 600, 300, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 600, 300, platform::kButtonLeft);
                break;
            default: break;
            }
        });
        // Nothing is noted for the press at (900, 700): no object is there, and the journal holds
        // no "down:" entry for it.
        EXPECT_EQ(Journal(), "down:note@300,300 up:note down:stone@600,300 up:stone");
    });
}

// The script defines MessageBoxScreen, which builds a screen with the labels lblTitle and lblText.
// The test checks that DisplayMessage fills those labels, and that a failing MessageBoxScreen
// leaves the stack alone and logs the script error.
TEST_F(VantryAppTest, MessagesUseTheScriptsMessageBoxOnceTheScriptsRun)
{
    AddScript("main.lua", std::string(kJournal) + R"(
class 'MessageBox' (Screen)
function MessageBox:__init() Screen.__init(self, "messagebox") end
function MessageBox:Load()
    local title = CreateSimpleLabel("lblTitle") self:Add(title)
    local text = CreateTextField() text.name = "lblText" self:Add(text)
    return true
end
function MessageBoxScreen() return MessageBox() end
function StartApplication(app) app:getMainScreenStack():Push(Keys("game", true)) end
)");
    RunIsolated([&] {
        Start();
        // DisplayMessage is only expected to use the scripts' box once the scripts run, so this is
        // a precondition for the rest.
        ASSERT_TRUE(application->HaveScriptsStarted());
        // Collecting before and after the call means the box must be kept alive by the stack
        // itself, not by a Lua local, for the checks below to find it.
        ASSERT_TRUE(RunLua("collectgarbage() GetApplication():DisplayMessage('Caption', 'Body') "
                           "collectgarbage()"));
        gf::ScreenStack* stack = application->getMainScreenStack();
        ASSERT_NE(stack->Top(), nullptr);
        EXPECT_EQ(stack->Top()->GetName(), "messagebox");
        // Two screens: "game", pushed by StartApplication, and the message box on top of it.
        EXPECT_EQ(stack->GetCount(), 2u);
        EXPECT_TRUE(RunLua("local s = GetApplication():getMainScreenStack():Top() "
                           "T_TITLE = s:GetElementByName('lblTitle'):GetText() "
                           "T_TEXT = s:GetElementByName('lblText'):GetText()"));
        EXPECT_EQ(test::GlobalText("T_TITLE"), "Caption");
        EXPECT_EQ(test::GlobalText("T_TEXT"), "Body");
        RunFrames(2);

        // A message box script that fails leaves the message to the system
        // box (which headless goes to the log).
        ASSERT_TRUE(RunLua("function MessageBoxScreen() error('no box today') end"));
        test::LogCapture capture;
        // With the builder failing, the count stays at 2: no second box is pushed, and the error's
        // text must reach the captured log.
        application->ShowSystemMessage("Caption", "Second");
        EXPECT_EQ(stack->GetCount(), 2u);
        bool logged = false;
        for (const std::string& line : capture.lines())
            logged = logged || line.find("no box today") != std::string::npos;
        EXPECT_TRUE(logged);
    });
}

// The script keeps values in globals during StartApplication and the test reads them after Start.
// isGameScreen marks only the screen named "play". isThisElement is expected true for a screen and
// a sprite and false for a Point, a table, a number, a string and nil. vector_string is used
// through push_back, get, erase and size.
TEST_F(VantryAppTest, TheGameModuleFunctions)
{
    AddScript("main.lua", std::string(kJournal) + R"(
function isGameScreen(screen) return screen:GetName() == "play" end
function StartApplication(app)
    local stack = app:getMainScreenStack()
    stack:Push(Keys("menu", true))
    T_NONE = tostring(getVantry():getGameScreen())
    stack:Push(Keys("play", true))
    T_GAME = getVantry():getGameScreen():GetName()
    T_SECOND = tostring(app:getSecondSprite())
    T_ELEMENTS = tostring(isThisElement(stack:Top())) .. " "
        .. tostring(isThisElement(CreateSprite()))
        .. " " .. tostring(isThisElement(Point(1, 2))) .. " " .. tostring(isThisElement({}))
        .. " " .. tostring(isThisElement(3)) .. " " .. tostring(isThisElement("x"))
        .. " " .. tostring(isThisElement(nil))
    T_COMPARE = tostring(CaseInsensitiveCompare("Moor", "mOOR")) .. " "
        .. tostring(CaseInsensitiveCompare("Moor", "Moors"))
    local list = vector_string()
    list:push_back("first") list:push_back("second")
    T_LIST = list:size() .. " " .. list:get(0)
    list:erase(0)
    T_LIST = T_LIST .. " " .. list:get(0) .. " " .. list:size()
    T_OUTSIDE = tostring(pcall(function() return list:get(5) end))
    OpenSurveyURL()
end
)");
    RunIsolated([&] {
        Start();
        // Only "menu" was on the stack when T_NONE was taken, and the test expects no game screen
        // for it.
        EXPECT_EQ(test::GlobalText("T_NONE"), "nil");
        EXPECT_EQ(test::GlobalText("T_GAME"), "play");
        EXPECT_EQ(test::GlobalText("T_SECOND"), "nil");
        EXPECT_EQ(test::GlobalText("T_ELEMENTS"), "true true false false false false false");
        // Equal apart from case gives true; "Moors" is one letter longer than "Moor", which gives
        // false.
        EXPECT_EQ(test::GlobalText("T_COMPARE"), "true false");
        // Two pushes give size 2 and "first" at index 0; after erase(0), "second" moves to index 0
        // and the size is 1.
        EXPECT_EQ(test::GlobalText("T_LIST"), "2 first second 1");
        // get(5) on a one-element list must raise, so pcall's first result is false.
        EXPECT_EQ(test::GlobalText("T_OUTSIDE"), "false");
    });
}

// Every entry holds an object, a method name and the arguments. The method is called through pcall
// with nil as self, and its name is kept only if the call succeeds, so an empty T_ACCEPTED means
// every call raised a script error.
TEST_F(VantryAppTest, MethodsCalledWithoutTheirObjectAreScriptErrors)
{
    // Each method is taken from a real object and called with nil in its
    // place, as a script does with a lookup that found nothing.
    AddScript("main.lua", R"(
function StartApplication(app)
    local stack = app:getMainScreenStack()
    local cases = {
        {app, "GetScale"}, {app, "setAsScreensaver", false}, {app, "setWallpaper", "x.bmp"},
        {app, "runProcess", "true", ""}, {app, "saveToDesktop", "x.txt", true},
        {app, "saveToDocuments", "x.txt", true}, {app, "getSavePathToDocuments", "x.txt"},
        {app, "getContentSavePath"}, {app, "IsFullScreen"}, {app, "GetCursorDisplayMode"},
        {app, "getMainScreenStack"}, {app, "DisplayMessage", "caption", "text"},
        {stack, "Push", Screen("s")}, {stack, "PushPause", Screen("s"), true}, {stack, "Top"},
        {CreateSimpleLabel("label"), "GetText"}, {CreateSimpleLabel("label"), "SetText", "x"},
        {GetAudioManager(), "addSound", "a", "a.wav"}, {GetAudioManager(), "addMusic", "a", "a.wav"},
        {GetAudioManager(), "addVoice", "a", "a.wav"},
        {CreateCompositionSequence(), "SetEndAction", "OnEnd", {}},
    }
    local accepted = {}
    for _, case in ipairs(cases) do
        local method = case[1][case[2]]
        if pcall(method, nil, table.unpack(case, 3)) then accepted[#accepted + 1] = case[2] end
    end
    T_ACCEPTED = table.concat(accepted, " ")
end
)");
    RunIsolated([&] {
        Start();
        EXPECT_EQ(test::GlobalText("T_ACCEPTED"), "");
        // No case pushed a screen: the nil-self Push, PushPause and DisplayMessage calls all
        // failed before touching the stack, and StartApplication pushes nothing else.
        EXPECT_EQ(application->getMainScreenStack()->GetCount(), 0u);
    });
}

// trackMouse is given the names of Dragger's methods and Dragger itself; the journal then holds
// the calls the tracking made with each point.
TEST_F(VantryAppTest, MouseTrackingCallsTheNamedMethodsOfTheTarget)
{
    AddScript("main.lua", std::string(kJournal) + R"(
Dragger = {}
function Dragger:Move(point) note("move:" .. point.x .. "," .. point.y) end
function Dragger:Drop(point) note("drop:" .. point.x .. "," .. point.y) end
function StartApplication(app) end
)");
    RunIsolated([&] {
        Start();
        RunFrames(8, [&](int frame) {
            switch (frame) {
            case 1: PushMouse(MessageType::MouseMove, 100, 100); break;
            case 2:
                PushMouse(MessageType::ButtonDown, 100, 100, platform::kButtonLeft);
                // The held set is changed alongside the button messages, so anything reading the
                // button state sees it held from the press until frame 6.
                events.held.insert(ENGINE_KEY_LBUTTON);
                RunLua("trackMouse('Move', 'Drop', Dragger)");
                break;
            case 4: PushMouse(MessageType::MouseMove, 120, 130); break;
            case 6:
                events.held.erase(ENGINE_KEY_LBUTTON);
                PushMouse(MessageType::ButtonUp, 120, 130, platform::kButtonLeft);
                break;
            default: break;
            }
        });
        // Tracking reports where it starts, every move, and the drop.
        const std::string journal = Journal();
        // rfind with position 0 checks that the journal starts with the move at the point where
        // tracking began.
        EXPECT_EQ(journal.rfind("move:100,100", 0), 0u) << journal;
        EXPECT_NE(journal.find("move:120,130 drop:120,130"), std::string::npos) << journal;
        // The first and last "drop" are at the same index only when the drop was reported exactly
        // once.
        EXPECT_EQ(journal.find("drop"), journal.rfind("drop")) << journal;
        // Tracking is stopped before the test ends, so no frame after these checks calls Dragger
        // again.
        RunLua("stopMouseTracking()");
    });
}

// Two cursors share the name "hand". The second has angle 1 and is only passed to
// setDefaultCursor, so reading angle 1 back by name shows that it replaced the first one.
TEST_F(VantryAppTest, CursorsAreRegisteredByTheirNames)
{
    CopyFromSource("data/textures/cursor.png");
    AddScript("main.lua", R"(
function StartApplication(app)
    local first = CreateCursorByTextureName("hand", "data/textures/cursor")
    app:addCursor(first)
    local second = CreateCursorByTextureName("hand", "data/textures/cursor")
    second:SetAngle(1)
    app:setDefaultCursor(second)
    T_ANGLE = app:getCursorByName("hand"):GetAngle()
    T_MISSING = tostring(app:getCursorByName("arrow"))
end
)");
    RunIsolated([&] {
        Start();
        EXPECT_EQ(test::GlobalText("T_ANGLE"), "1") << "the second replaced the first";
        // No cursor was registered as "arrow", so the lookup gives nil.
        EXPECT_EQ(test::GlobalText("T_MISSING"), "nil");
        EXPECT_NE(application->GetCursor(), nullptr);
    });
}

} // namespace
} // namespace gametest

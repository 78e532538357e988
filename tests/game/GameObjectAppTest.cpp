// Game objects under the running application's hover tracking: the cursor
// swap and its restoration, a cursor changed while the mouse is over the
// object, and nearly transparent objects that the mouse never finds.

#include "tests/game/RunningGameSupport.h"

#include "framework/media/AudioManager.h"
#include "framework/widgets/Cursor.h"
#include "tests/foundation/ScriptTestUtil.h"
#include "tests/support/AudioTestFiles.h"

#include <string>

namespace gametest {
namespace {

using platform::MessageType;

// The hall notes each object callback as "kind:name", and "screen" for a left press the objects
// did not take. The door at (300, 300) uses the hand cursor, and the ghost at (600, 300) at
// opacity 0.1 uses the hand too.
const char* const kScript = R"(
JOURNAL = {}
function note(text) JOURNAL[#JOURNAL + 1] = tostring(text) end
class 'Hall' (GameScreen)
function Hall:__init() GameScreen.__init(self, "hall") end
function Hall:Load()
    local function cursor(name)
        local c = CreateCursorByTextureName(name, "data/textures/cursor")
        return c
    end
    GetApplication():setDefaultCursor(cursor("arrow"))
    GetApplication():addCursor(cursor("hand"))
    GetApplication():addCursor(cursor("eye"))
    local picture = Animation("data/textures/note")
    self.door = self:CreateObject("door", picture, 300, 300, 1, 0, 1, 1)
    self.door:SetCursorName("hand")
    self.ghost = self:CreateObject("ghost", picture, 600, 300, 1, 0, 1, 1)
    self.ghost:SetOpacity(0.1)
    self.ghost:SetCursorName("hand")
    return true
end
local function object(name, short)
    Hall[name] = function(self, o) note(short .. ":" .. o:GetName()) return true end
end
object("onGameObjectLeftDown", "down")
object("onGameObjectLeftUp", "up")
object("onGameObjectClick", "click")
object("onGameObjectMouseIn", "in")
object("onGameObjectMouseOut", "out")
function Hall:onLeftMouseDown(p) note("screen") return true end
function StartApplication(app) app:getMainScreenStack():Push(Hall()) end
)";

class GameObjectAppTest : public RunningGameTest {
protected:
    // Reading also empties the journal, so each call returns only entries made since the last one.
    std::string Journal()
    {
        RunLua("JOURNAL_TEXT = table.concat(JOURNAL, ' ') JOURNAL = {}");
        return test::GlobalText("JOURNAL_TEXT");
    }
    std::string CursorName()
    {
        wf::Cursor* cursor = application->GetCursor();
        // A null cursor reads as "none", the first value of the test without a default cursor.
        return cursor ? cursor->GetName() : "none";
    }
};

TEST_F(GameObjectAppTest, TheCursorChangesOverAnObjectAndComesBack)
{
    CopyFromSource("data/textures/note.png");
    CopyFromSource("data/textures/cursor.png");
    AddScript("main.lua", kScript);
    RunIsolated([&] {
        Start();
        std::string cursors;
        // Mouse events pushed in one frame take effect by the next, so cursors are read a frame
        // after each move.
        RunFrames(16, [&](int frame) {
            switch (frame) {
            // Read before any move, this gives the default arrow.
            case 1: cursors += CursorName(); PushMouse(MessageType::MouseMove, 300, 300); break;
            case 2: cursors += " " + CursorName(); break;
            // Changed while over the object: shown at once.
            case 3: RunLua("GetApplication():getMainScreenStack():Top().door:SetCursorName('eye')"); break;
            // Moving to (900, 700) leaves the door.
            case 4: cursors += " " + CursorName(); PushMouse(MessageType::MouseMove, 900, 700); break;
            // Leaving restores the cursor from before the first entry.
            case 5: cursors += " " + CursorName(); break;
            // The nearly transparent object is never found: the screen takes
            // the press.
            case 7:
                // The ghost is passed over at 0.1 opacity: no "in:ghost" is noted, and the press
                // reaches the screen.
                PushMouse(MessageType::MouseMove, 600, 300);
                PushMouse(MessageType::ButtonDown, 600, 300, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 600, 300, platform::kButtonLeft);
                break;
            // The cursor is still the arrow over the ghost.
            case 9: cursors += " " + CursorName(); break;
            // Back on the door, a full press and release is noted as down, up and then click.
            case 11:
                PushMouse(MessageType::MouseMove, 300, 300);
                PushMouse(MessageType::ButtonDown, 300, 300, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 300, 300, platform::kButtonLeft);
                break;
            default: break;
            }
        });
        // Hand on entry, eye after the change, and arrow on leaving and over the ghost.
        EXPECT_EQ(cursors, "arrow hand eye arrow arrow");
        // A second "in:door" precedes "out:door" although the mouse entered once; only the cursor
        // change in frame 3 happens between them.
        EXPECT_EQ(Journal(), "in:door in:door out:door screen in:door down:door up:door click:door");
    });
}

TEST_F(GameObjectAppTest, WithoutAnApplicationCursorLeavingShowsNoneAgain)
{
    CopyFromSource("data/textures/note.png");
    CopyFromSource("data/textures/cursor.png");
    // The same hall, with no cursor of the application's own.
    std::string script = kScript;
    // This text must match the script exactly: if find fails, replace is given npos and throws
    // std::out_of_range.
    const std::string defaultCursor = "GetApplication():setDefaultCursor(cursor(\"arrow\"))";
    script.replace(script.find(defaultCursor), defaultCursor.size(), "");
    AddScript("main.lua", script);
    RunIsolated([&] {
        Start();
        std::string cursors;
        RunFrames(6, [&](int frame) {
            switch (frame) {
            case 1: cursors += CursorName(); PushMouse(MessageType::MouseMove, 300, 300); break;
            case 2: cursors += " " + CursorName(); PushMouse(MessageType::MouseMove, 900, 700); break;
            case 3: cursors += " " + CursorName(); break;
            default: break;
            }
        });
        // With no default cursor, leaving the door shows no cursor rather than keeping the hand.
        EXPECT_EQ(cursors, "none hand none");
    });
}

TEST_F(GameObjectAppTest, TheCursorChangeSoundPlaysOnlyForAnotherCursor)
{
    CopyFromSource("data/textures/note.png");
    CopyFromSource("data/textures/cursor.png");
    folder.AddFolder("program/data/sounds");
    audiotest::Tone tone;
    tone.seconds = 1.0;
    // The sound file must exist before the script loads it as "cursor_change".
    ASSERT_TRUE(audiotest::WriteTone(folder / "program/data/sounds/change.wav", tone));
    // The wrapped Load adds a third object at (300, 600) whose cursor is the arrow already shown.
    AddScript("main.lua", std::string(kScript) + R"(
LoadSound("cursor_change", "data/sounds/change.wav")
local load = Hall.Load
function Hall:Load()
    load(self)
    -- Its cursor is the one shown already.
    self:CreateObject("plain", Animation("data/textures/note"), 300, 600, 1, 0, 1, 1):SetCursorName("arrow")
    return true
end
)");
    RunIsolated([&] {
        Start();
        wf::AudioTrack* track = wf::AudioManager::Instance()->FindSound("cursor_change");
        // A missing track means audio output is unavailable, and the test ends here.
        ASSERT_NE(track, nullptr) << "no audio output to test with";
        std::string heard;
        RunFrames(10, [&](int frame) {
            switch (frame) {
            case 1: PushMouse(MessageType::MouseMove, 300, 300); break;
            case 2:
                heard += track->IsPlaying() ? "played" : "silent";
                // Stopping the track means later checks only hear plays started after this frame.
                track->Stop();
                PushMouse(MessageType::MouseMove, 900, 700);
                break;
            case 3: heard += track->IsPlaying() ? " played" : " silent"; break;
            case 4: PushMouse(MessageType::MouseMove, 300, 600); break;
            // Entering the plain object changes nothing visible, so no sound is expected.
            case 5: heard += track->IsPlaying() ? " played" : " silent"; break;
            default: break;
            }
        });
        // Entering the door (hand over the arrow), leaving it, entering the
        // object whose cursor is the arrow shown.
        EXPECT_EQ(heard, "played silent silent");
        // Over the plain object the arrow is still the cursor shown.
        EXPECT_EQ(CursorName(), "arrow");
    });
}

} // namespace
} // namespace gametest

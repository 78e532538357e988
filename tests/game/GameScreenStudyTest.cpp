// The demo's study as a game screen, played headless: the hand over its
// things, the arrow elsewhere, and sparks when the chest opens.

#include "tests/game/RunningGameSupport.h"

#include "framework/media/ParticleEmitter.h"
#include "framework/media/ParticleSystem.h"
#include "framework/widgets/Cursor.h"
#include "game/screens/GameObject.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenStack.h"

#include <string>

namespace gametest {
namespace {

using platform::MessageType;

// Adds a helper that names the application's current cursor to the running-game fixture.
class GameScreenStudyTest : public RunningGameTest {
protected:
    std::string CursorName()
    {
        wf::Cursor* cursor = application->GetCursor();
        // A missing cursor reads as "none", so it shows up as a mismatch in the joined string
        // instead of crashing.
        return cursor ? cursor->GetName() : "none";
    }
};

TEST_F(GameScreenStudyTest, TheHandShowsOverThingsAndTheChestThrowsSparks)
{
    RunIsolated([&] {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        std::string cursors;
        gf::GameScreen* study = nullptr;
        int sparks = 0;
        // A key skips the intro movie; a click on the title opens the study.
        PushKey(MessageType::KeyDown, ENGINE_KEY_SPACE);
        // Each of the 32 frames advances the clock by 100 ms, so frame 17 is about 1.7 s in.
        RunFrames(32, [&](int frame) {
            clock.Advance(100);
            switch (frame) {
            case 4:
                PushMouse(MessageType::MouseMove, 512, 400);
                PushMouse(MessageType::ButtonDown, 512, 400, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 512, 400, platform::kButtonLeft);
                break;
            case 10:
                study = dynamic_cast<gf::GameScreen*>(application->getMainScreenStack()->Top());
                ASSERT_NE(study, nullptr);
                EXPECT_EQ(application->getGameScreen(), study);
                PushMouse(MessageType::MouseMove, 300, 600); // the chest
                break;
            // Each cursor name is read one frame after its move was pushed, once the frame has
            // handled the move. At 11 that gives the chest's cursor, then the next move goes to an
            // empty spot.
            case 11: cursors += CursorName(); PushMouse(MessageType::MouseMove, 900, 120); break;
            // Reads the empty spot's cursor, then moves over another object.
            case 12: cursors += " " + CursorName(); PushMouse(MessageType::MouseMove, 690, 432); break;
            case 13:
                // The third name is read before the chest is clicked.
                cursors += " " + CursorName();
                PushMouse(MessageType::MouseMove, 300, 600);
                PushMouse(MessageType::ButtonDown, 300, 600, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 300, 600, platform::kButtonLeft);
                break;
            // Two frames after the click the burst is still live, so its particles can be counted.
            case 15: {
                gf::GameObject* chest = study->GetGameObjectByName("chest");
                ASSERT_NE(chest, nullptr);
                ASSERT_EQ(chest->GetParticleSystemCount(), 1);
                sparks = chest->GetParticleSystemByIndex(0)->GetEmitter().GetParticleCount();
                break;
            }
            case 17: EXPECT_TRUE(SaveFrame("vellmoor_study_sparks.png")); break;
            default: break;
            }
        });
        // The three names are chest, empty spot and the other object, in that order.
        EXPECT_EQ(cursors, "hand arrow hand");
        EXPECT_GT(sparks, 10);
        // The burst is over: the system has left the chest's children.
        gf::GameObject* chest = study->GetGameObjectByName("chest");
        // This uses `study` from frame 10. It is only non-null if that frame's assertion passed.
        EXPECT_EQ(chest->GetParticleSystemByIndex(0)->Parent(), nullptr);
    });
}

} // namespace
} // namespace gametest

/*
 * Tests how the engine's input layer turns events made with Input_BuildEvent into per-frame state
 * and into a queue read back in order by Input_GetEvent. The per-frame state is key down and up,
 * last key and character, and wheel total. That state lasts until Input_ClearQueue, which also
 * empties the queue but keeps the tracked mouse position. Drain empties the queue into a vector.
 * Further tests cover position clamping, key codes outside the tables, live key state from the
 * fixture's held keys, key names, and mouse capture after a button release.
 */
#include "EngineFixture.h"

#include <vector>

namespace {

class EngineInputTest : public EngineFixture {
protected:
    // Events come out in the order they were built, and the queue is empty afterwards, so a second
    // Drain returns nothing.
    std::vector<Engine_InputEvent> Drain()
    {
        std::vector<Engine_InputEvent> events;
        Engine_InputEvent event;
        while (engine->Input_GetEvent(&event))
            events.push_back(event);
        return events;
    }
};

TEST_F(EngineInputTest, AHeldKeyIsOneFreshPressAndRepeatsOnlyQueueEvents)
{
    // Key events here pass -1 for both coordinates; the position test shows such events take the
    // tracked mouse position instead.
    engine->Input_BuildEvent(ENGINE_KEY_A, ENGINE_INPUT_KEYDOWN, 30, 0, -1, -1, 'a');
    engine->Input_BuildEvent('B', ENGINE_INPUT_KEYDOWN, 48, ENGINE_INPUT_REPEAT, -1, -1, 'b');
    EXPECT_TRUE(engine->Input_KeyDown(ENGINE_KEY_A));
    EXPECT_FALSE(engine->Input_KeyDown('B')); // only repeats seen this frame
    EXPECT_FALSE(engine->Input_KeyUp(ENGINE_KEY_A));
    // A repeat still updates the last key and character, so 'B' and 'b' are reported even though
    // KeyDown('B') is false.
    EXPECT_EQ(engine->Input_GetKey(), 'B');
    EXPECT_EQ(engine->Input_GetChar(), 'b');

    engine->Input_BuildEvent(ENGINE_KEY_A, ENGINE_INPUT_KEYUP, 30, 0, -1, -1, 'a');
    EXPECT_TRUE(engine->Input_KeyUp(ENGINE_KEY_A));
    EXPECT_EQ(engine->Input_GetKey(), 'B'); // key-up does not change the last key

    const std::vector<Engine_InputEvent> events = Drain();
    // Three events are queued: the repeat is kept even though it set no key-down state.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, ENGINE_INPUT_KEYDOWN);
    EXPECT_EQ(events[0].chr, 'a');
    EXPECT_EQ(events[0].flags, 0);
    EXPECT_EQ(events[1].flags, ENGINE_INPUT_REPEAT);
    EXPECT_EQ(events[2].type, ENGINE_INPUT_KEYUP);
    EXPECT_EQ(events[2].chr, 'a');
    Engine_InputEvent event;
    // After draining, the queue reports no more events.
    EXPECT_FALSE(engine->Input_GetEvent(&event));
}

TEST_F(EngineInputTest, PositionsAreTrackedClampedAndGivenToKeyEvents)
{
    engine->Input_BuildEvent(0, ENGINE_INPUT_MOUSEMOVE, 0, 0, 120, 80);
    engine->Input_BuildEvent(ENGINE_KEY_SPACE, ENGINE_INPUT_KEYDOWN, 57, 0, -1, -1, ' ');
    // Both coordinates fall outside the window: 900 is clamped to the last column, 799, and -5 to
    // 0.
    engine->Input_BuildEvent(0, ENGINE_INPUT_MOUSEMOVE, 0, 0, 900, -5);
    // A button event carries its own coordinates, here already inside the window.
    engine->Input_BuildEvent(ENGINE_KEY_LBUTTON, ENGINE_INPUT_MBUTTONDOWN, 0, 0, 799, 0);
    const std::vector<Engine_InputEvent> events = Drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_FLOAT_EQ(events[1].x, 120.0f); // the key event carries the mouse position
    EXPECT_FLOAT_EQ(events[1].y, 80.0f);
    EXPECT_FLOAT_EQ(events[2].x, 799.0f); // width 800: the last column
    EXPECT_FLOAT_EQ(events[2].y, 0.0f);
    float x = 0, y = 0;
    engine->Input_GetMousePos(&x, &y);
    // The tracked position is the clamped one, not the raw 900 and -5.
    EXPECT_FLOAT_EQ(x, 799.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_EQ(engine->Input_GetKey(), ENGINE_KEY_LBUTTON);
    // A mouse button becomes the last key but sets no character.
    EXPECT_EQ(engine->Input_GetChar(), 0);
}

TEST_F(EngineInputTest, ADoubleClickIsAPressWithTheRepeatFlag)
{
    // The repeat flag on a button press is how a double click arrives; it still counts as a fresh
    // press.
    engine->Input_BuildEvent(ENGINE_KEY_LBUTTON, ENGINE_INPUT_MBUTTONDOWN, 0, ENGINE_INPUT_REPEAT, 5, 6);
    EXPECT_TRUE(engine->Input_KeyDown(ENGINE_KEY_LBUTTON));
    EXPECT_TRUE(engine->Input_IsMouseOver() == false); // the flag follows at the next update
    engine->Input_UpdateMouseOver();
    EXPECT_TRUE(engine->Input_IsMouseOver()); // captured while the button is down
    const std::vector<Engine_InputEvent> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, ENGINE_KEY_LBUTTON);
    EXPECT_EQ(events[0].flags, ENGINE_INPUT_REPEAT);
    EXPECT_FLOAT_EQ(events[0].x, 5.0f);
}

TEST_F(EngineInputTest, WheelStepsAddUpForTheFrame)
{
    // For wheel events the first argument is the step, while the queued event reads 0 as its key
    // and keeps the step in its wheel field.
    engine->Input_BuildEvent(1, ENGINE_INPUT_MOUSEWHEEL, 0, 0, 10, 10);
    engine->Input_BuildEvent(-3, ENGINE_INPUT_MOUSEWHEEL, 0, 0, 10, 10);
    // The frame total is the sum of the steps: 1 + (-3) = -2.
    EXPECT_EQ(engine->Input_GetMouseWheel(), -2);
    const std::vector<Engine_InputEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].key, 0);
    EXPECT_EQ(events[0].wheel, 1);
    EXPECT_EQ(events[1].wheel, -3);
}

TEST_F(EngineInputTest, ClearingTheQueueEndsTheFrameButKeepsThePosition)
{
    engine->Input_BuildEvent(0, ENGINE_INPUT_MOUSEMOVE, 0, 0, 40, 50);
    engine->Input_BuildEvent(ENGINE_KEY_A, ENGINE_INPUT_KEYDOWN, 30, 0, -1, -1, 'a');
    engine->Input_BuildEvent(2, ENGINE_INPUT_MOUSEWHEEL, 0, 0, 1, 1);
    // The queue, pressed keys, last key and character, and the wheel total are all dropped.
    engine->Input_ClearQueue();
    Engine_InputEvent event;
    EXPECT_FALSE(engine->Input_GetEvent(&event));
    EXPECT_EQ(engine->Input_GetMouseWheel(), 0);
    EXPECT_FALSE(engine->Input_KeyDown(ENGINE_KEY_A));
    EXPECT_EQ(engine->Input_GetKey(), 0);
    EXPECT_EQ(engine->Input_GetChar(), 0);
    float x = 0, y = 0;
    engine->Input_GetMousePos(&x, &y);
    EXPECT_FLOAT_EQ(x, 40.0f);
    EXPECT_FLOAT_EQ(y, 50.0f);
    // The queue is usable again after clearing.
    engine->Input_BuildEvent('B', ENGINE_INPUT_KEYDOWN, 48, 0, -1, -1, 'b');
    ASSERT_TRUE(engine->Input_GetEvent(&event));
    EXPECT_EQ(event.key, 'B');
}

TEST_F(EngineInputTest, KeyCodesOutsideTheTablesReadAsNotDown)
{
    // 300 and 1000 lie beyond the key tables and -4 below them; the events are still queued, but
    // no key state may be read for them.
    engine->Input_BuildEvent(300, ENGINE_INPUT_KEYDOWN, 0, 0, -1, -1, 0);
    engine->Input_BuildEvent(-4, ENGINE_INPUT_KEYUP, 0, 0, -1, -1, 0);
    engine->Input_BuildEvent(1000, ENGINE_INPUT_MBUTTONDOWN, 0, 0, 1, 1);
    // -1 and 256 are the codes just outside both ends of the tables, though no event was sent for
    // them.
    for (int key : {-1, 256, 300, 1000, -4}) {
        EXPECT_FALSE(engine->Input_KeyDown(key)) << key;
        EXPECT_FALSE(engine->Input_KeyUp(key)) << key;
        EXPECT_FALSE(engine->Input_GetKeyState(key)) << key;
    }
    EXPECT_EQ(Drain().size(), 3u);
}

TEST_F(EngineInputTest, KeyStateIsReadLiveFromTheSystem)
{
    // Held keys are set on the fixture's event source and no event is built, so GetKeyState must
    // be asking the system rather than the frame state.
    events.held = {ENGINE_KEY_SHIFT, ENGINE_KEY_LBUTTON};
    EXPECT_TRUE(engine->Input_GetKeyState(ENGINE_KEY_SHIFT));
    EXPECT_TRUE(engine->Input_GetKeyState(ENGINE_KEY_LBUTTON));
    EXPECT_FALSE(engine->Input_GetKeyState(ENGINE_KEY_A));
}

TEST_F(EngineInputTest, KeyNames)
{
    struct Case {
        int key;
        const char* name;
    };
    // Codes in the gaps between named keys, and codes outside 0..255, read as "?".
    const Case cases[] = {
        {0x00, "?"},          {0x01, "Left Mouse Button"}, {0x02, "Right Mouse Button"},
        {0x03, "?"},          {0x04, "Middle Mouse Button"}, {0x07, "?"},
        {0x08, "Backspace"},  {0x0D, "Enter"},            {0x12, "Alt"},
        {0x14, "Caps Lock"},  {0x1B, "Escape"},           {0x20, "Space"},
        {0x21, "Page Up"},    {0x28, "Down Arrow"},       {0x2C, "?"},
        {0x2E, "Delete"},     {0x30, "0"},                {0x39, "9"},
        {0x3A, "?"},          {0x41, "A"},                {0x5A, "Z"},
        {0x5B, "Left Win"},   {0x5D, "Application"},      {0x5E, "?"},
        {0x60, "NumPad 0"},   {0x69, "NumPad 9"},         {0x6A, "Multiply"},
        {0x6C, "?"},          {0x6F, "Divide"},           {0x70, "F1"},
        {0x7B, "F12"},        {0x7C, "?"},                {0x90, "Num Lock"},
        {0x91, "Scroll Lock"}, {0xBA, "Semicolon"},       {0xC0, "Grave"},
        {0xC1, "?"},          {0xDB, "Left bracket"},     {0xDE, "Apostrophe"},
        {0xDF, "?"},          {0xFF, "?"},                {256, "?"},
        {-1, "?"},            {100000, "?"},
    };
    // Failing codes are printed in hex to match the table.
    for (const Case& c : cases)
        EXPECT_STREQ(engine->Input_GetKeyName(c.key), c.name) << std::hex << c.key;
}

TEST_F(EngineInputTest, ReleasingAButtonWithTheMouseHiddenReportsTheTrackedPosition)
{
    StartWindow();
    engine->Input_BuildEvent(0, ENGINE_INPUT_MOUSEMOVE, 0, 0, 64, 48);
    engine->Input_BuildEvent(ENGINE_KEY_RBUTTON, ENGINE_INPUT_MBUTTONDOWN, 0, 0, 64, 48);
    // The release happens at (300, 200), yet the event must report the last tracked position.
    engine->Input_BuildEvent(ENGINE_KEY_RBUTTON, ENGINE_INPUT_MBUTTONUP, 0, 0, 300, 200);
    EXPECT_TRUE(engine->Input_KeyUp(ENGINE_KEY_RBUTTON));
    engine->Input_UpdateMouseOver();
    EXPECT_FALSE(engine->Input_IsMouseOver()); // no longer captured
    const std::vector<Engine_InputEvent> events = Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].type, ENGINE_INPUT_MBUTTONUP);
    EXPECT_FLOAT_EQ(events[2].x, 64.0f);
    EXPECT_FLOAT_EQ(events[2].y, 48.0f);
}

} // namespace

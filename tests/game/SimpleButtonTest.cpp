// The game's button: frames per state, the click rule, the pixel hit test,
// its caption and its sounds; drawn through the real device.

#include "tests/framework/AudioFixture.h"
#include "tests/framework/DrawingTestSupport.h"
#include "tests/framework/SceneTestSupport.h"
#include "tests/game/GameScriptSupport.h"
#include "tests/render/MemoryTexture.h"

#include "foundation/AutoreleasePool.h"
#include "framework/CompositeObject.h"
#include "framework/InputEvent.h"
#include "framework/media/AudioTrack.h"
#include "game/widgets/SimpleButton.h"
#include "game/widgets/SimpleLabel.h"
#include "render/Animation.h"
#include "render/TextureLookup.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using scenetest::Make;

// Counts the calls and remembers the element it was called with.
class CountingAction : public wf::InvocationArg<wf::GUIElement*> {
public:
    // Counts each invocation and keeps the element passed, which the click tests compare with the
    // button.
    void Invoke(wf::GUIElement* element) override
    {
        ++calls;
        last = element;
    }
    int calls = 0;
    wf::GUIElement* last = nullptr;
};

// Text forms let gtest print both sides on failure. std::to_string gives six decimals, so the
// values are compared rounded to that.
std::string Str(const ph::Rect_t<float>& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
std::string Str(const ph::Vector<float>& v)
{
    return std::to_string(v.x) + "," + std::to_string(v.y);
}

// The one texture LookUp finds, under the name "buttons". Each fixture sets it in SetUp and clears
// it in TearDown.
ph::Pointer<pr::Texture> g_texture;

pr::Texture* LookUp(const ph::string& name, bool)
{
    // Any other name answers null, such as "missing" in the sound fixture. The bool is not read.
    return name == "buttons" ? g_texture.Get() : nullptr;
}

// A 100 x 400 image: four frames of 100 x 100, all opaque except the left
// half of the third (the hover frame), which is transparent.
class SimpleButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto texture = Make<test::MemoryTexture>(100, 400, 128, 512);
        // Rows 200 to 299 and columns 0 to 49 are the left half of the third 100-pixel frame;
        // those texels get alpha 0.
        for (int y = 200; y < 300; ++y)
            for (int x = 0; x < 50; ++x)
                texture->Pixel(x, y) = 0x00FFFFFF;
        g_texture = texture;
        // Set before any button is made, so CreateSimpleButton can find the texture by name.
        pr::SetTextureLookup(LookUp);
        root = Make<wf::CompositeObject>();
    }
    void TearDown() override
    {
        // Releasing root first drops the buttons under it before the lookup and the texture are
        // let go.
        root = nullptr;
        pr::SetTextureLookup(nullptr);
        g_texture = nullptr;
    }

    // A button at (200, 100) whose transform is up to date: its screen
    // rectangle is (150, 50, 100, 100).
    ph::Pointer<SimpleButton> Button(const std::string& name = "ok")
    {
        // Before this pool drains at return, the button is held by the returned Pointer and by
        // root.
        ph::AutoreleasePool pool;
        ph::Pointer<SimpleButton> button(CreateSimpleButton(name, "buttons"));
        root->Add(button.Get());
        // Position (200, 100) minus the hot spot (50, 50) gives the rectangle's corner (150, 50).
        button->SetXY(200, 100);
        Refresh(*button);
        return button;
    }
    void Refresh(SimpleButton& button)
    {
        // update picks the frame for the current state, and UpdateTransform with a new stamp
        // refreshes the screen rectangle. Call this after a state change, before reading either.
        button.update(0.01f);
        button.UpdateTransform(++stamp);
    }

    wf::InputEvent event;
    ph::Pointer<wf::CompositeObject> root;
    // Raised on every Refresh so no transform update reuses a stamp.
    int stamp = 0;
};

TEST_F(SimpleButtonTest, TheImageIsCutIntoFramesStackedFromTheTop)
{
    auto button = Button();
    pr::Animation* animation = button->GetTexture();
    ASSERT_NE(animation, nullptr);
    // Four frames of 100 x 100, so the bounds are one frame and the hot spot is its centre.
    EXPECT_EQ(animation->GetFrames(), 4);
    const ph::Rect_t<float> bounds = button->GetBounds();
    EXPECT_EQ(Str(bounds), Str(ph::Rect_t<float>(0, 0, 100, 100)));
    EXPECT_EQ(Str(button->GetHotSpot()), Str(ph::Vector<float>(50, 50)));
    EXPECT_EQ(Str(button->GetScreenRect()), Str(ph::Rect_t<float>(150, 50, 100, 100)));
    EXPECT_EQ(button->GetCurrentFrame(), 0);

    // The hover frame is the third quarter from the top: its transparent
    // half misses only while the button shows it.
    EXPECT_TRUE(button->HitTest(160, 60));
    button->MouseEntered(&event);
    Refresh(*button);
    EXPECT_EQ(button->GetCurrentFrame(), 2);
    EXPECT_FALSE(button->HitTest(160, 60));
    EXPECT_TRUE(button->HitTest(240, 60));
    // With bounds-only hit testing the transparent pixel hits again; only the rectangle decides.
    button->SetHitTestBoundsOnly(true);
    EXPECT_TRUE(button->HitTest(160, 60));
    EXPECT_FALSE(button->HitTest(149, 60)) << "outside the screen rectangle";

    // A larger frame number only lengthens the strip.
    button->SetTexture("buttons", 0, 0, 0, 5);
    EXPECT_EQ(button->GetTexture()->GetFrames(), 6);
    EXPECT_FLOAT_EQ(button->GetBounds().height, 400.0f / 6.0f);
    // Negative numbers never make a frame of no or negative height, nor does
    // the largest number overflow the count.
    button->SetTexture("buttons", -3, -2, -1, -1);
    // With every number negative the strip is one frame, the whole 400-pixel image.
    EXPECT_EQ(Str(button->GetBounds()), Str(ph::Rect_t<float>(0, 0, 100, 400)));
    button->SetTexture("buttons", 0, 1, 2, std::numeric_limits<int>::max());
    // The largest number gives a count of INT_MAX itself, not one more, and the height stays above
    // zero.
    EXPECT_EQ(button->GetTexture()->GetFrames(), std::numeric_limits<int>::max());
    EXPECT_GT(button->GetBounds().height, 0.0f);
}

TEST_F(SimpleButtonTest, TheFrameFollowsTheState)
{
    // One row per mix of states: the flags set on a fresh button and the frame it must show.
    struct Case {
        const char* name;
        bool enabled, switchMode, switchedOn, hovered, pressed;
        int frame;
    };
    // normal 0, pressed 1, hover 2, disabled 3
    const Case cases[] = {
        {"normal", true, false, false, false, false, 0},
        {"hovered", true, false, false, true, false, 2},
        {"pressed", true, false, false, true, true, 1},
        {"disabled and hovered", false, false, false, true, false, 3},
        {"disabled switch on", false, true, true, false, false, 3},
        {"switch off, hovered", true, true, false, true, false, 0},
        {"switch off, pressed", true, true, false, true, true, 0},
        {"switch on, hovered", true, true, true, true, false, 1},
        {"switch on", true, true, true, false, false, 1},
    };
    // In switch mode the switch alone picks the frame (on 1, off 0), whatever the hover or press.
    // A disabled button shows 3 in every row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button for each case, so no state carries over from the last.
        auto button = Button();
        button->SetEnabled(c.enabled);
        button->SetSwitchMode(c.switchMode);
        button->SetSwitch(c.switchedOn);
        if (c.hovered)
            button->MouseEntered(&event);
        if (c.pressed)
            button->MouseDown(&event);
        Refresh(*button);
        EXPECT_EQ(button->GetCurrentFrame(), c.frame);
    }
}

TEST_F(SimpleButtonTest, OnlyAReleaseOverThePressedButtonClicks)
{
    auto button = Button();
    auto action = Make<CountingAction>();
    button->SetAction(action.Get());

    // Pressed, moved out, released outside: no click.
    button->MouseEntered(&event);
    // An enabled button takes the press and answers true.
    EXPECT_TRUE(button->MouseDown(&event));
    button->MouseExited(&event);
    // A release after MouseExited answers false and calls no action.
    EXPECT_FALSE(button->MouseUp(&event));
    EXPECT_EQ(action->calls, 0);

    // Pressed and released inside: one click, with the button.
    button->MouseEntered(&event);
    button->MouseDown(&event);
    EXPECT_TRUE(button->MouseUp(&event));
    EXPECT_EQ(action->calls, 1);
    EXPECT_EQ(action->last, button.Get());
    EXPECT_FALSE(button->MouseUp(&event)) << "a second release is no click";
    EXPECT_EQ(action->calls, 1);

    // Switch mode does not toggle by itself.
    button->SetSwitchMode(true);
    button->MouseDown(&event);
    button->MouseUp(&event);
    EXPECT_EQ(action->calls, 2);
    EXPECT_FALSE(button->GetSwitch());

    // Disabled: the press passes on, and a release after it clicks nothing.
    button->SetEnabled(false);
    EXPECT_FALSE(button->MouseDown(&event));
    EXPECT_FALSE(button->MouseUp(&event));
    EXPECT_EQ(action->calls, 2);
}

TEST_F(SimpleButtonTest, WithoutAnActionTheReleasePassesOnAndThePressedFrameStays)
{
    auto button = Button();
    button->MouseEntered(&event);
    EXPECT_TRUE(button->MouseDown(&event));
    // With no action the release answers false. The pressed frame 1 stays while the mouse is over
    // the button, and leaving shows frame 0.
    EXPECT_FALSE(button->MouseUp(&event));
    Refresh(*button);
    EXPECT_EQ(button->GetCurrentFrame(), 1);
    button->MouseExited(&event);
    Refresh(*button);
    EXPECT_EQ(button->GetCurrentFrame(), 0);
}

TEST_F(SimpleButtonTest, TheRightActionRunsOnARightClick)
{
    auto button = Button();
    auto action = Make<CountingAction>();
    button->SetRightAction(action.Get());
    // Right press, exit, right release: no call, the same rule as for the left button.
    button->RightMouseDown(&event);
    button->MouseExited(&event);
    button->RightMouseUp(&event);
    EXPECT_EQ(action->calls, 0);
    button->RightMouseDown(&event);
    EXPECT_TRUE(button->RightMouseUp(&event));
    EXPECT_EQ(action->calls, 1);
}

TEST_F(SimpleButtonTest, ASuspendedButtonIsStillHit)
{
    auto button = Button();
    button->SetSuspended(true);
    // (200, 100) is the centre of the screen rectangle; being suspended does not stop the hit
    // test.
    EXPECT_TRUE(button->HitTest(200, 100));
}

TEST_F(SimpleButtonTest, TheCaptionIsAHiddenLastChildCentredOnceAskedFor)
{
    auto button = Button("ok");
    ph::AutoreleasePool pool;
    root->Add(Make<wf::Element>().Get());
    // The caption's name and text are both "caption:" followed by the button's name.
    SimpleLabel* caption = button->GetCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetName(), "caption:ok");
    EXPECT_EQ(caption->GetText(), "caption:ok");
    EXPECT_FALSE(caption->IsVisible());
    EXPECT_FALSE(caption->IsEnabled());
    EXPECT_TRUE(caption->GetIgnoresMouse());
    EXPECT_TRUE(caption->IsSuspended());
    EXPECT_EQ(caption->GetTextColor(), 0xFF000000u);
    EXPECT_EQ(caption->GetBgColor(), 0u);
    EXPECT_EQ(caption->Parent(), button.Get());
    // The caption is the button's single child.
    EXPECT_EQ(button->GetChildCount(), 1u);

    Refresh(*button);
    // After Refresh the caption sits at the button's hot spot (50, 50), the middle of its 100 x
    // 100 frame.
    EXPECT_EQ(Str(caption->GetPosition()), Str(ph::Vector<float>(50, 50)));
}

TEST_F(SimpleButtonTest, TheCaptionLivesAsLongAsAnyoneHoldsIt)
{
    // Held beyond the button: the button goes first.
    {
        ph::Pointer<SimpleLabel> caption;
        {
            auto button = Button("first");
            // The caption Pointer becomes a holder of its own, beside the button.
            caption = button->GetCaption();
            ph::AutoreleasePool pool;
            // Removed from root inside a pool, and its Pointer ends at the block's close: the
            // button is freed while the caption is still held.
            root->Remove(button.Get());
        }
        EXPECT_EQ(caption->GetText(), "caption:first");
        EXPECT_EQ(caption->Parent(), nullptr);
        // Only this Pointer holds the caption now, and it no longer has a parent.
        EXPECT_EQ(caption->GetRefCount(), 1);
    }
    // Taken out of the button and given to another parent: the button goes,
    // the caption stays with its new parent.
    auto other = Make<wf::CompositeObject>();
    {
        auto button = Button("second");
        SimpleLabel* caption = button->GetCaption();
        ph::AutoreleasePool pool;
        // The caption moves to another parent before the button goes.
        other->Add(caption);
        root->Remove(button.Get());
    }
    ASSERT_EQ(other->GetChildCount(), 1u);
    ph::AutoreleasePool pool;
    // Removing the children inside a pool frees the caption before the test ends.
    other->RemoveAllChildren();
}

TEST_F(SimpleButtonTest, AnAttachedButtonSitsBesideTheMouseUntilDetached)
{
    // No application: the mouse reads (0, 0).
    auto button = Button();
    button->attachToMouse();
    EXPECT_EQ(Str(button->GetPosition()), Str(ph::Vector<float>(51, -51)));
    // While the button is attached, SetXY and Refresh do not move it from beside the mouse.
    button->SetXY(300, 300);
    Refresh(*button);
    EXPECT_EQ(Str(button->GetPosition()), Str(ph::Vector<float>(51, -51)));
    // Once detached, SetXY takes effect again.
    button->detachFromMouse();
    button->SetXY(300, 300);
    Refresh(*button);
    EXPECT_EQ(Str(button->GetPosition()), Str(ph::Vector<float>(300, 300)));
}

// Sounds from the real audio manager, mixed into a loopback device.
class SimpleButtonSoundTest : public audiotest::ProcessManagerTest {
protected:
    void SetUp() override
    {
        ProcessManagerTest::SetUp();
        root = Make<wf::CompositeObject>();
        ph::AutoreleasePool pool;
        // This fixture sets no texture lookup; only the sounds are under test.
        button = CreateSimpleButton("ok", "missing");
        root->Add(button.Get());
        button->SetHitTestBoundsOnly(true);
        action = Make<CountingAction>();
        button->SetAction(action.Get());
    }
    void TearDown() override
    {
        // Button and root go before the base fixture tears down the audio manager.
        button = nullptr;
        root = nullptr;
        ProcessManagerTest::TearDown();
    }

    wf::InputEvent event;
    ph::Pointer<wf::CompositeObject> root;
    ph::Pointer<SimpleButton> button;
    ph::Pointer<CountingAction> action;
};

TEST_F(SimpleButtonSoundTest, AClickRestartsTheActionSoundAndEnteringPlaysTheOther)
{
    wf::AudioTrack* beep = Manager()->addSound("beep", "beep.wav");
    wf::AudioTrack* line = Manager()->addSound("line", "line.wav");
    ASSERT_NE(beep, nullptr);
    ASSERT_NE(line, nullptr);
    button->SetActionSound("beep");
    button->SetMouseOverSound("line");

    // beep plays for 0.3 s first, so a restart shows as its position going back near zero.
    beep->Play();
    Frame(0.3f);
    EXPECT_NEAR(beep->GetPosition(), 0.3f, 1e-3);
    // Entering plays the mouse-over sound at once, with no frame run.
    button->MouseEntered(&event);
    EXPECT_TRUE(line->IsPlaying());
    button->MouseDown(&event);
    button->MouseUp(&event);
    EXPECT_EQ(action->calls, 1);
    EXPECT_TRUE(beep->IsPlaying());
    EXPECT_LT(beep->GetPosition(), 0.01f) << "the sound starts again from the beginning";

    // A name the manager does not know leaves the button silent.
    button->SetActionSound("nothing");
    // Stopped first, so a playing beep after the click could only come from the button.
    beep->Stop();
    button->MouseDown(&event);
    button->MouseUp(&event);
    EXPECT_EQ(action->calls, 2);
    EXPECT_FALSE(beep->IsPlaying());
}

// Four frames of solid colours: red, green, blue, white.
class SimpleButtonDrawingTest : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        // Each 16 x 16 frame is one colour: 256 texels per frame, so texel i belongs to frame i /
        // 256.
        const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        std::vector<uint32_t> texels(16 * 64);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = colours[i / (16 * 16)];
        g_texture = MakeTexture(16, 64, texels);
        pr::SetTextureLookup(LookUp);
        root = Make<wf::CompositeObject>();
        ph::AutoreleasePool pool;
        button = CreateSimpleButton("ok", "buttons");
        root->Add(button.Get());
        // Hot spot (8, 8): the frame covers (92, 42) to (108, 58).
        button->SetXY(100, 50);
    }
    void TearDown() override
    {
        button = nullptr;
        root = nullptr;
        pr::SetTextureLookup(nullptr);
        g_texture = nullptr;
        DrawingFixture::TearDown();
    }

    // Picks the frame for the state, draws one frame of the button, and reads the pixel at (100,
    // 50), the centre of the drawn frame.
    uint32_t Drawn()
    {
        button->update(0.01f);
        Frame([&] { button->Render(++stamp); });
        return At(100, 50);
    }

    ph::Pointer<wf::CompositeObject> root;
    ph::Pointer<SimpleButton> button;
    wf::InputEvent event;
    int stamp = 0;
};

TEST_F(SimpleButtonDrawingTest, EachStateDrawsItsFrameOverTheScreenRectangle)
{
    // The expected pixels carry no alpha byte: red frame 0 reads 0xFF0000.
    EXPECT_EQ(Drawn(), 0xFF0000u);
    EXPECT_EQ(At(92, 42), 0xFF0000u);
    EXPECT_EQ(At(107, 57), 0xFF0000u);
    // Columns 91 and 108 lie just outside the columns 92 to 107 the frame covers.
    EXPECT_EQ(At(91, 50), 0u);
    EXPECT_EQ(At(108, 50), 0u);
    // Hover shows frame 2 (blue), press frame 1 (green), disabled frame 3 (white).
    button->MouseEntered(&event);
    EXPECT_EQ(Drawn(), 0x0000FFu);
    button->MouseDown(&event);
    EXPECT_EQ(Drawn(), 0x00FF00u);
    button->SetEnabled(false);
    EXPECT_EQ(Drawn(), 0xFFFFFFu);

    // Drawn axis-aligned over the scaled screen rectangle, whatever the
    // angle.
    button->SetScale(2.0f);
    button->SetAngle(0.3f);
    Drawn();
    const ph::Rect_t<float> r = button->GetScreenRect();
    // Scale 2 doubles the 16-pixel frame to 32, and the rectangle stays axis-aligned despite the
    // angle.
    ASSERT_FLOAT_EQ(r.width, 32.0f);
    // The corner is rounded to the nearest pixel, then the four corners and one pixel past each
    // side are probed.
    const int left = static_cast<int>(r.x + 0.5f), top = static_cast<int>(r.y + 0.5f);
    EXPECT_EQ(At(left, top), 0xFFFFFFu);
    EXPECT_EQ(At(left + 31, top), 0xFFFFFFu);
    EXPECT_EQ(At(left, top + 31), 0xFFFFFFu);
    EXPECT_EQ(At(left + 31, top + 31), 0xFFFFFFu);
    EXPECT_EQ(At(left - 1, top + 16), 0u);
    EXPECT_EQ(At(left + 32, top + 16), 0u);
}

TEST_F(SimpleButtonDrawingTest, OpacityScalesTheAlphaAndBelowAHundredthNothingIsDrawn)
{
    button->SetOpacity(0.5f);
    // Half opacity halves red to about 0x7F; Near allows for rounding.
    EXPECT_TRUE(Near(Drawn(), 0x7F0000u)) << std::hex << Drawn();
    button->SetOpacity(0.005f);
    // 0.005 is below a hundredth, so nothing is drawn.
    EXPECT_EQ(Drawn(), 0u);
}

} // namespace

namespace {

// The script class, over the same 100 x 400 image.
class SimpleButtonScriptTest : public gametest::GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        // Same size as the first fixture's image but with no transparent texels.
        g_texture = Make<test::MemoryTexture>(100, 400, 128, 512);
        pr::SetTextureLookup(LookUp);
    }
    void TearDown() override
    {
        // The base teardown runs first, before the lookup and the texture go.
        GameScript::TearDown();
        pr::SetTextureLookup(nullptr);
        g_texture = nullptr;
    }

    // The button the script added to root under the name ok; null if it is absent or of another
    // type.
    SimpleButton* Button() { return dynamic_cast<SimpleButton*>(root->GetChildByName("ok", false)); }

    wf::InputEvent event;
};

TEST_F(SimpleButtonScriptTest, ScriptsMakeButtonsAndHearTheirClicks)
{
    // SetAction and SetRightAction take a method name and the table it is called on; each handler
    // receives the button.
    ASSERT_TRUE(Run("T.button = CreateSimpleButton('ok', 'buttons')\n"
                    "root:Add(T.button)\n"
                    "function T:OnClick(button) T.clicked = button:GetName() end\n"
                    "function T:OnRight(button) T.right = button:GetName() end\n"
                    "T.button:SetAction('OnClick', T)\n"
                    "T.button:SetRightAction('OnRight', T)\n"));
    EXPECT_EQ(Text("T.button:GetTexture():GetFrames()"), "4");
    EXPECT_EQ(Text("T.button:GetBounds().height"), "100");
    EXPECT_EQ(Text("T.button:GetCaption():GetText()"), "caption:ok");
    // hitTestBoundsOnly can be read and written from script as a field, and it starts false.
    EXPECT_EQ(Text("T.button.hitTestBoundsOnly"), "false");
    ASSERT_TRUE(Run("T.button.hitTestBoundsOnly = true T.button:SetSwitchMode(true)\n"
                    "T.button:SetSwitch(true)"));
    EXPECT_EQ(Text("T.button:GetHitTestBoundsOnly()"), "true");
    EXPECT_EQ(Text("T.button:IsSwitch() and T.button:GetSwitch()"), "true");
    ASSERT_TRUE(Run("T.button:SetTexture('buttons', 0, 0, 0, 5)"));
    EXPECT_EQ(Text("T.button:GetTexture():GetFrames()"), "6");
    // Unknown sound names are no script error.
    EXPECT_TRUE(Run("T.button:SetActionSound('none') T.button:SetMouseOverSound('none')"));

    SimpleButton* button = Button();
    ASSERT_NE(button, nullptr);
    // A plain press and release, with no MouseEntered before them, still click here.
    button->MouseDown(&event);
    button->MouseUp(&event);
    button->RightMouseDown(&event);
    button->RightMouseUp(&event);
    EXPECT_EQ(Text("T.clicked"), "ok");
    EXPECT_EQ(Text("T.right"), "ok");

    // A button nobody took leaves with the pool.
    ASSERT_TRUE(Run("T.lost = CreateSimpleButton('lost', 'buttons')"));
    // Calling a method on the button after its pool has drained is a script error, so Run answers
    // false.
    EXPECT_FALSE(Run("T.lost:GetSwitch()"));
}

} // namespace

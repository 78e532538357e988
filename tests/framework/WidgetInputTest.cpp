// Widgets in a running application: frames driven one by one, mouse and key
// messages injected as the window system sends them.
#include "RunningApplicationSupport.h"

#include "framework/media/AudioManager.h"
#include "framework/widgets/Button.h"
#include "framework/widgets/ListView.h"
#include "framework/widgets/ScrollView.h"
#include "framework/widgets/Notification.h"
#include "framework/widgets/NotificationCenter.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/TextField.h"
#include "render/Animation.h"
#include "platform/GraphicsDevice.h"
#include "render/EngineTexture.h"
#include "tests/foundation/ScriptTestUtil.h"
#include "tests/support/AudioTestFiles.h"

#include <cmath>
#include <string>

namespace apptest {
namespace {

using platform::MessageType;

template <class T, class... Args>
ph::Pointer<T> Make(Args&&... args)
{
    return ph::AdoptReference(new T(std::forward<Args>(args)...));
}

// Writes "<what>:<control name>" into the journal, and what the test asks
// for at that moment.
class ControlHandler : public wf::InvocationArg<wf::GUIControl*> {
public:
    ControlHandler(const std::string& what, Journal* journal) : what_(what), journal_(journal) {}
    void Invoke(wf::GUIControl* control) override
    {
        journal_->push_back(what_ + ":" + control->GetName() + (note ? note() : std::string()));
    }
    std::function<std::string()> note;

private:
    std::string what_;
    Journal* journal_;
};

// Counts "TextChanged" from one field while it is registered.
class TextChangedCounter : public wf::InvocationArg<wf::Notification*> {
public:
    void* GetTarget() const override { return const_cast<TextChangedCounter*>(this); }
    void Invoke(wf::Notification* notification) override
    {
        if (notification->GetName() == "TextChanged")
            texts.push_back(static_cast<wf::TextField*>(notification->GetSender())->GetText());
    }
    std::vector<std::string> texts;
};

class WidgetInputTest : public RunningApplicationTest {
protected:
    // The sounds play by the fake clock: a one-second sound is still playing
    // however slowly the frames run.
    WidgetInputTest() { soundByTheClock = true; }

    void StartAside()
    {
        Start();
        PushMouse(MessageType::MouseMove, 5, 5);
    }

    template <class T>
    T* Place(ph::Pointer<T> widget, const std::string& name)
    {
        widget->SetName(name);
        application->Add(widget.Get());
        return widget.Get();
    }

    // A control covering (x, y, w, h) at element position (0, 0).
    wf::GUIControl* AddControl(const std::string& name, float x, float y, float w, float h)
    {
        wf::GUIControl* control = Place(Make<wf::GUIControl>(), name);
        control->SetRect(x, y, w, h);
        return control;
    }

    ph::Pointer<ControlHandler> Handler(const std::string& what)
    {
        return Make<ControlHandler>(what, &journal);
    }

    // A key that produces a character (0: none), pressed and released.
    void Type(int key, int character)
    {
        platform::WindowMessage down = Message(MessageType::KeyDown);
        down.key = key;
        down.character = character;
        events.Push(down);
        platform::WindowMessage up = Message(MessageType::KeyUp);
        up.key = key;
        events.Push(up);
    }

    // One character per frame.
    void TypeEach(const std::vector<int>& characters)
    {
        RunFrames(static_cast<int>(characters.size()) + 1, [&](int frame) {
            if (frame <= static_cast<int>(characters.size())) {
                const int c = characters[frame - 1];
                const bool control = c == ENGINE_KEY_BACKSPACE || c == ENGINE_KEY_ENTER || c == 27;
                Type(control ? c : ENGINE_KEY_A, c);
            }
        });
    }

    // An opaque texture of four horizontal bands of w x h / 4, one colour
    // each, top to bottom.
    ph::Pointer<pr::Texture> BandTexture(int w, int h, const uint32_t (&colors)[4])
    {
        auto* texture = new pr::EngineTexture();
        ph::Pointer<pr::Texture> pointer = ph::AdoptReference<pr::Texture>(texture);
        EXPECT_TRUE(texture->Create(w, h));
        uint32_t* surface = texture->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadWrite);
        if (surface) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    surface[y * texture->GetSurfaceWidth() + x] = colors[y * 4 / h];
            texture->Unlock();
        }
        return pointer;
    }

    // Two one-second tones loaded as sounds "action" and "over".
    void LoadSounds()
    {
        audiotest::Tone tone;
        tone.seconds = 1.0;
        tone.sampleRate = 8000;
        tone.channels = 1;
        ASSERT_TRUE(audiotest::WriteTone(ProgramFolder() + "action.wav", tone));
        ASSERT_TRUE(audiotest::WriteTone(ProgramFolder() + "over.wav", tone));
        wf::AudioManager* audio = wf::AudioManager::Instance();
        ASSERT_NE(audio->addSound("action", "action.wav"), nullptr);
        ASSERT_NE(audio->addSound("over", "over.wav"), nullptr);
    }
    static bool Playing(const char* name)
    {
        return wf::AudioManager::Instance()->FindSound(name)->IsPlaying();
    }
    static void StopSounds()
    {
        wf::AudioManager::Instance()->FindSound("action")->Stop();
        wf::AudioManager::Instance()->FindSound("over")->Stop();
    }
};

// --- Controls and buttons ----------------------------------------------------

TEST_F(WidgetInputTest, AClickRestartsTheActionSoundRunsTheActionThenRestartsTheOverSound)
{
    RunIsolated([&] {
        StartAside();
        LoadSounds();
        wf::GUIControl* control = AddControl("ok", 100, 100, 200, 50);
        control->SetActionSound("action");
        control->SetOverSound("over");
        control->SetActionSound("missing"); // not loaded: no sound
        EXPECT_EQ(control->GetActionSound(), nullptr);
        control->SetActionSound("action");
        ph::Pointer<ControlHandler> action = Handler("action");
        action->note = [] {
            return std::string(Playing("action") ? " action playing" : "") +
                   (Playing("over") ? " over playing" : "");
        };
        control->SetAction(action.Get());

        RunFrames(2, [&](int frame) {
            if (frame == 1)
                PushMouse(MessageType::MouseMove, 150, 120);
        });
        // Hovering plays nothing.
        EXPECT_TRUE(control->IsHovered());
        EXPECT_FALSE(Playing("action"));
        EXPECT_FALSE(Playing("over"));

        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Click(150, 120);
        });
        EXPECT_EQ(journal, (Journal{"action:ok action playing"}));
        EXPECT_TRUE(Playing("over"));

        // Without an action only the over sound plays.
        StopSounds();
        control->SetAction(nullptr);
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Click(150, 120);
        });
        EXPECT_FALSE(Playing("action"));
        EXPECT_TRUE(Playing("over"));
        StopSounds();
    });
}

TEST_F(WidgetInputTest, APressThatLeftTheControlRunsNoActionOnItsRelease)
{
    RunIsolated([&] {
        StartAside();
        wf::GUIControl* control = AddControl("ok", 100, 100, 200, 50);
        control->SetAction(Handler("action").Get());
        control->SetMouseEnteredAction(Handler("in").Get());
        control->SetMouseExitedAction(Handler("out").Get());
        RunFrames(4, [&](int frame) {
            if (frame == 1) {
                PushMouse(MessageType::MouseMove, 150, 120);
                PushMouse(MessageType::ButtonDown, 150, 120, platform::kButtonLeft);
            } else if (frame == 2) {
                PushMouse(MessageType::MouseMove, 500, 500);
            } else if (frame == 3) {
                PushMouse(MessageType::MouseMove, 150, 120);
                PushMouse(MessageType::ButtonUp, 150, 120, platform::kButtonLeft);
            }
        });
        EXPECT_EQ(journal, (Journal{"in:ok", "out:ok", "in:ok"}));
        EXPECT_FALSE(control->IsLeftPressed());
    });
}

TEST_F(WidgetInputTest, ADisabledControlIsHoveredButRunsNothing)
{
    RunIsolated([&] {
        StartAside();
        wf::GUIControl* control = AddControl("off", 100, 100, 200, 50);
        control->SetAction(Handler("action").Get());
        control->SetMouseEnteredAction(Handler("in").Get());
        control->SetKeyEquivalent(ENGINE_KEY_F1);
        control->SetEnabled(false);
        RunFrames(3, [&](int frame) {
            if (frame == 1)
                Click(150, 120);
            else if (frame == 2)
                Type(ENGINE_KEY_F1, 0);
        });
        EXPECT_TRUE(journal.empty()) << journal.front();
        EXPECT_TRUE(control->IsHovered());

        // Disabled while pressed: the press stays until the release, which
        // runs nothing.
        control->SetEnabled(true);
        RunFrames(4, [&](int frame) {
            if (frame == 1)
                PushMouse(MessageType::ButtonDown, 150, 120, platform::kButtonLeft);
            else if (frame == 3) {
                EXPECT_TRUE(control->IsLeftPressed());
                control->SetEnabled(false);
                PushMouse(MessageType::ButtonUp, 150, 120, platform::kButtonLeft);
            }
        });
        EXPECT_TRUE(journal.empty()) << journal.front();
        EXPECT_FALSE(control->IsLeftPressed());
    });
}

TEST_F(WidgetInputTest, KeyEquivalentsFireOnlyForKeyCodesOfTheKeyTables)
{
    RunIsolated([&] {
        StartAside();
        struct Case {
            const char* name;
            int key;
            bool fires;
        };
        const Case cases[] = {
            {"a", ENGINE_KEY_A, true}, {"zero", 0, false},    {"none", -1, false},
            {"big", 300, false},       {"low", -300, false},  {"huge", 0x7FFFFFFF, false},
        };
        for (const Case& c : cases) {
            wf::GUIControl* control = AddControl(c.name, 0, 0, 0, 0);
            control->SetKeyEquivalent(c.key);
            control->SetAction(Handler("action").Get());
        }
        // Also while hidden.
        wf::GUIControl* hidden = AddControl("hidden", 0, 0, 0, 0);
        hidden->SetKeyEquivalent(ENGINE_KEY_A);
        hidden->SetAction(Handler("action").Get());
        hidden->Hide();
        RunFrames(2, [&](int frame) {
            if (frame == 1) {
                Type(ENGINE_KEY_A, 'a');
                Type(0, 0);
            }
        });
        std::sort(journal.begin(), journal.end());
        EXPECT_EQ(journal, (Journal{"action:a", "action:hidden"}));
    });
}

TEST_F(WidgetInputTest, AButtonShowsTheFrameOfItsStateAndItsHintWhileHovered)
{
    RunIsolated([&] {
        StartAside();
        const uint32_t colors[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF808080};
        ph::Pointer<pr::Texture> texture = BandTexture(64, 256, colors);
        // Made without a texture, then given one and four-state mode.
        wf::Button* button = Place(Make<wf::Button>("b", ""), "b");
        EXPECT_EQ(button->GetMode(), 0);
        button->SetTexture(Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 64.0f, 256.0f).Get());
        button->SetMode(wf::kButtonModeFourStates);
        pr::Animation* animation = button->GetTexture();
        EXPECT_EQ(animation->GetFrames(), 4);
        EXPECT_EQ(animation->GetWidth(), 64.0f);
        EXPECT_EQ(animation->GetHeight(), 64.0f);
        EXPECT_EQ(button->GetHotSpot().x, 32.0f);
        EXPECT_EQ(button->GetHotSpot().y, 32.0f);
        button->SetXY(300, 300); // covers 268..332
        button->SetAction(Handler("action").Get());
        button->GetHint()->SetText("hint");
        RunFrames(1); // placed by its first render

        std::vector<std::string> seen;
        auto note = [&] {
            seen.push_back(std::to_string(animation->GetFrame()) +
                           (button->GetHint()->IsVisible() ? "+hint" : ""));
        };
        RunFrames(9, [&](int frame) {
            note();
            switch (frame) {
            case 1: PushMouse(MessageType::MouseMove, 300, 300); break;
            case 3: PushMouse(MessageType::ButtonDown, 300, 300, platform::kButtonLeft); break;
            case 5: PushMouse(MessageType::ButtonUp, 300, 300, platform::kButtonLeft); break;
            case 7: button->SetEnabled(false); break;
            case 8: PushMouse(MessageType::MouseMove, 600, 600); break;
            default: break;
            }
        });
        // Each frame's update shows the state its previous frame left.
        // The driver notes each frame after the button's update: a message
        // pushed in frame N shows in frame N + 1 (hover) or N + 2 (buttons).
        EXPECT_EQ(seen, (std::vector<std::string>{"0", "1+hint", "1+hint", "1+hint", "2+hint",
                                                  "2+hint", "1+hint", "3", "3"}));
        EXPECT_EQ(journal, (Journal{"action:b"}));

        // A transparent-free texture is hit over its frame and nowhere else.
        button->SetEnabled(true);
        EXPECT_TRUE(button->HitTest(268.5f, 268.5f));
        EXPECT_TRUE(button->HitTest(331.5f, 331.5f));
        EXPECT_FALSE(button->HitTest(333.0f, 300.0f));

        // A new texture in mode 1 shows its whole image until the mode is set
        // again.
        button->SetTexture(Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 64.0f, 256.0f).Get());
        EXPECT_EQ(button->GetTexture()->GetHeight(), 256.0f);
        button->SetMode(wf::kButtonModeSingleImage);
        button->SetMode(wf::kButtonModeFourStates);
        EXPECT_EQ(button->GetTexture()->GetHeight(), 64.0f);
        button->SetMode(7); // stored only
        EXPECT_EQ(button->GetMode(), 7);
        EXPECT_EQ(button->GetTexture()->GetHeight(), 64.0f);
    });
}

// --- Text fields ---------------------------------------------------------------

class TextFieldInputTest : public WidgetInputTest {
protected:
    wf::TextField* AddField(const std::string& name)
    {
        wf::TextField* field = Place(Make<wf::TextField>(), name);
        field->SetEditable(true);
        return field;
    }
    void Observe(wf::TextField* field)
    {
        counter = Make<TextChangedCounter>();
        wf::NotificationCenter::DefaultCenter()->AddObserver("TextChanged", field, counter.Get());
    }
    void TearDown() override
    {
        if (counter)
            wf::NotificationCenter::DefaultCenter()->RemoveObserver(counter.Get());
        WidgetInputTest::TearDown();
    }
    ph::Pointer<TextChangedCounter> counter;
};

TEST_F(TextFieldInputTest, TypingPostsEachChangeAndBackspaceDeletesTheLastCharacter)
{
    RunIsolated([&] {
        StartAside();
        wf::TextField* field = AddField("name");
        Observe(field);
        TypeEach({'a', 'b', 'c', ENGINE_KEY_BACKSPACE});
        EXPECT_EQ(field->GetText(), "ab");
        EXPECT_EQ(counter->texts, (std::vector<std::string>{"a", "ab", "abc", "ab"}));
        // The same text posts nothing.
        field->SetText("ab");
        EXPECT_EQ(counter->texts.size(), 4u);
        // Backspace takes a whole character; on empty text it does nothing.
        field->SetText("a\xC3\xA9"); // "aé"
        TypeEach({ENGINE_KEY_BACKSPACE, ENGINE_KEY_BACKSPACE, ENGINE_KEY_BACKSPACE});
        EXPECT_EQ(counter->texts,
                  (std::vector<std::string>{"a", "ab", "abc", "ab", "a\xC3\xA9", "a", ""}));
    });
}

TEST_F(TextFieldInputTest, TheFilterTakesLettersDigitsAndSeparatorsOnly)
{
    RunIsolated([&] {
        StartAside();
        wf::TextField* field = AddField("name");
        // '!', '/', '#' never; a code point above 127 never, even one whose
        // low byte is a letter (U+0141, U+0161).
        TypeEach({'Z', '9', ' ', '-', '(', ')', '[', ']', '_', '.', '!', '/', '#', 0xE9, 0x141,
                  0x161, 27});
        EXPECT_EQ(field->GetText(), "Z9 -()[]_.");
        field->SetAcceptsSeparatorCharacters(false);
        TypeEach({' ', '-', 'q'});
        EXPECT_EQ(field->GetText(), "Z9 -()[]_.q");
        // A field that is not editable takes nothing.
        field->SetEditable(false);
        TypeEach({'x'});
        EXPECT_EQ(field->GetText(), "Z9 -()[]_.q");
    });
}

TEST_F(TextFieldInputTest, TheMaximumLengthCountsBytes)
{
    RunIsolated([&] {
        StartAside();
        wf::TextField* field = AddField("name");
        field->SetMaxLength(3);
        field->SetText("abc");
        TypeEach({'d'});
        EXPECT_EQ(field->GetText(), "abc");
        TypeEach({ENGINE_KEY_BACKSPACE});
        EXPECT_EQ(field->GetText(), "ab");
        // Two characters in four bytes leave room for one byte more.
        field->SetMaxLength(5);
        field->SetText("\xC4\x85\xC3\xA9"); // "ąé"
        TypeEach({'x', 'y'});
        EXPECT_EQ(field->GetText(), "\xC4\x85\xC3\xA9x");
        // A longer text set by the program is kept whole.
        field->SetText("abcdef");
        TypeEach({'g'});
        EXPECT_EQ(field->GetText(), "abcdef");
    });
}

TEST_F(TextFieldInputTest, ReturnRunsTheActionOfAnEnabledFieldAndEveryFieldTypes)
{
    RunIsolated([&] {
        StartAside();
        wf::TextField* first = AddField("first");
        wf::TextField* second = AddField("second");
        first->SetAction(Handler("action").Get());
        second->SetAction(Handler("action").Get());
        second->SetEnabled(false);
        TypeEach({'k', ENGINE_KEY_ENTER});
        EXPECT_EQ(first->GetText(), "k");
        EXPECT_EQ(second->GetText(), "k");
        EXPECT_EQ(journal, (Journal{"action:first"}));
        // A key equivalent fires once a frame.
        journal.clear();
        first->SetKeyEquivalent(ENGINE_KEY_F1);
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Type(ENGINE_KEY_F1, 0);
        });
        EXPECT_EQ(journal, (Journal{"action:first"}));
    });
}

TEST_F(TextFieldInputTest, AFieldInsideAScrollViewTakesEachCharacterOnce)
{
    RunIsolated([&] {
        StartAside();
        wf::ScrollView* view = Place(Make<wf::ScrollView>(), "view");
        view->SetRect(0, 0, 300, 100);
        auto field = Make<wf::TextField>();
        field->SetEditable(true);
        field->SetRect(0, 0, 300, 40); // fits: the view keeps it at offset 0
        field->SetKeyEquivalent(ENGINE_KEY_F1);
        field->SetAction(Handler("action").Get());
        view->SetContentView(field.Get());
        TypeEach({'a', 'b'});
        EXPECT_EQ(field->GetText(), "ab");
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Type(ENGINE_KEY_F1, 0);
        });
        EXPECT_EQ(journal, (Journal{"action:"}));
    });
}

// Fields drawn in the system font, each in its own band of 40 rows.
TEST_F(TextFieldInputTest, AFieldShowsItsTextLiterallyAndACaretWhileEditable)
{
    RunIsolated([&] {
        StartAside();
        struct Shown {
            const char* text;
            bool editable;
        };
        const Shown fields[] = {{"", false}, {"", true}, {"%", false}, {"%%", false},
                                {"%s%n%d", false}, {"ab", false}, {"ab", true}};
        const int count = static_cast<int>(sizeof(fields) / sizeof(fields[0]));
        for (int i = 0; i < count; ++i) {
            wf::TextField* field = Place(Make<wf::TextField>(fields[i].text), "f" + std::to_string(i));
            field->SetEditable(fields[i].editable);
            field->SetRect(100, 40.0f * i, 400, 40);
        }
        RunFrames(2);
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height));
        // Lit columns of each band.
        std::vector<int> columns;
        for (int i = 0; i < count; ++i) {
            int lit = 0;
            for (int x = 0; x < width; ++x) {
                bool any = false;
                for (int y = 40 * i; y < 40 * i + 40 && !any; ++y)
                    any = (pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF) != 0;
                lit += any ? 1 : 0;
            }
            columns.push_back(lit);
        }
        EXPECT_EQ(columns[0], 0) << "an empty label draws nothing";
        EXPECT_GT(columns[1], 0) << "an empty input line draws its caret";
        EXPECT_GT(columns[3], columns[2]) << "%% is two characters";
        EXPECT_GT(columns[4], columns[3]);
        EXPECT_GT(columns[6], columns[5]) << "the caret follows the text";
    });
}

// A script may store any number as the alignment: NaN, the infinities and
// numbers no int holds take the rule for bad numbers, and the text is drawn.
TEST_F(TextFieldInputTest, AnyNumberAsTheAlignmentDrawsTheText)
{
    RunIsolated([&] {
        StartAside();
        const float alignments[] = {std::nanf(""), INFINITY, -INFINITY, 1e30f, -1e30f, 4294967306.0f};
        int band = 0;
        for (float alignment : alignments) {
            wf::TextField* field = Place(Make<wf::TextField>("ab"), "f" + std::to_string(band));
            field->SetAttribute("Text alignment", alignment);
            field->SetRect(100, 40.0f * band++, 400, 40);
        }
        RunFrames(2);
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height));
        for (int i = 0; i < band; ++i) {
            SCOPED_TRACE(i);
            bool lit = false;
            for (int y = 40 * i; y < 40 * i + 40 && !lit; ++y)
                for (int x = 0; x < width && !lit; ++x)
                    lit = (pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF) != 0;
            EXPECT_TRUE(lit);
        }
    });
}

// --- List views ----------------------------------------------------------------

TEST_F(WidgetInputTest, AReleaseOnAListSelectsTheRowUnderTheMouse)
{
    RunIsolated([&] {
        StartAside();
        wf::ListView* list = Place(Make<wf::ListView>(), "list");
        list->SetRect(100, 100, 200, 0);
        list->SetLineHeight(20);
        for (const char* text : {"one", "two", "three"})
            list->AddItem(text, 0);
        list->SetAction(Handler("action").Get());
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Click(150, 145);
        });
        EXPECT_EQ(list->GetRect().height, 60.0f);
        EXPECT_EQ(list->GetSelectedPos(), 2);
        EXPECT_EQ(list->GetSelectedItem(), "three");
        EXPECT_EQ(journal, (Journal{"action:list"}));

        // The bottom edge selects past the last row: nothing is shown.
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Click(150, 160);
        });
        EXPECT_EQ(list->GetSelectedPos(), 3);
        EXPECT_EQ(list->GetSelectedItem(), "");

        // Outside the clip rectangle the row stays as it was.
        list->SetSelectedPos(0);
        list->SetClippingRect(100, 100, 200, 20);
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Click(150, 115);
        });
        EXPECT_EQ(list->GetSelectedPos(), 0);

        // An empty list is one pixel high whatever its rows: with a tiny line
        // height (a script's tiny font size) the row under the mouse is a
        // number no int holds, and takes the rule for bad numbers.
        wf::ListView* empty = Place(Make<wf::ListView>(), "empty");
        empty->SetRect(100, 299.5f, 200, 0);
        empty->SetLineHeight(1e-30f);
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                Click(150, 300);
        });
        EXPECT_EQ(empty->GetSelectedPos(), 0);
        EXPECT_EQ(empty->GetSelectedItem(), "");
    });
}

// --- Sliders -------------------------------------------------------------------

class SliderInputTest : public WidgetInputTest {
protected:
    // Horizontal, 200 wide at x 100, knob 20.
    wf::Slider* AddSlider()
    {
        wf::Slider* slider = Place(Make<wf::Slider>(), "slider");
        slider->SetRect(100, 300, 200, 20);
        slider->SetKnobSize(20);
        ph::Pointer<ControlHandler> action = Handler("action");
        action->note = [slider] { return "@" + std::to_string(slider->GetValue()).substr(0, 4); };
        slider->SetAction(action.Get());
        return slider;
    }

    // Presses at the first x, moves through the others, releases.
    std::vector<float> Drag(const std::vector<int>& xs)
    {
        // What frame N pushes arrives after frame N + 1's update, so frame
        // N + 2 sees its effect.
        std::vector<float> values;
        const int count = static_cast<int>(xs.size());
        RunFrames(count + 2, [&](int frame) {
            if (frame >= 3)
                values.push_back(slider->GetValue());
            if (frame == 1) {
                PushMouse(MessageType::MouseMove, xs[0], 310);
                PushMouse(MessageType::ButtonDown, xs[0], 310, platform::kButtonLeft);
                events.held.insert(ENGINE_KEY_LBUTTON);
            } else if (frame <= count) {
                PushMouse(MessageType::MouseMove, xs[frame - 1], 310);
            } else if (frame == count + 1) {
                PushMouse(MessageType::ButtonUp, xs[count - 1], 310, platform::kButtonLeft);
            }
        });
        events.held.clear();
        return values;
    }

    wf::Slider* slider = nullptr;
};

TEST_F(SliderInputTest, DraggingSetsTheValueAlongTheTrack)
{
    RunIsolated([&] {
        StartAside();
        slider = AddSlider();
        EXPECT_EQ(Drag({110, 290, 200, 50, 400}), (std::vector<float>{0.0f, 1.0f, 0.5f, 0.0f, 1.0f}));
        EXPECT_FALSE(slider->IsDragging());
        EXPECT_FALSE(application->IsTrackingMouse());
        EXPECT_EQ(slider->GetValueAtDragStart(), 0.0f);
        // Not continuous: one action, at the end.
        EXPECT_EQ(journal, (Journal{"action:slider@1.00"}));
        slider->SetValue(0.5f);
        EXPECT_EQ(slider->KnobPosition().x, 200.0f);
        EXPECT_EQ(slider->KnobPosition().y, 310.0f);

        journal.clear();
        slider->SetContinuous(true);
        Drag({200, 290});
        // The press, the move and the end.
        EXPECT_EQ(journal,
                  (Journal{"action:slider@0.50", "action:slider@1.00", "action:slider@1.00"}));
    });
}

TEST_F(SliderInputTest, ATrackOfNoLengthKeepsTheValue)
{
    RunIsolated([&] {
        StartAside();
        slider = AddSlider();
        slider->SetValue(0.25f);
        slider->SetKnobSize(200);
        EXPECT_EQ(Drag({150, 120, 280}), (std::vector<float>{0.25f, 0.25f, 0.25f}));
        slider->SetHorizontal(false);
        slider->SetKnobSize(20);
        slider->SetRect(100, 300, 20, 20); // vertical track 20 - 20
        EXPECT_EQ(Drag({110, 110}), (std::vector<float>{0.25f, 0.25f}));
    });
}

// A dragged slider under the mouse is kept by the hover tracking; one whose
// drag was started by the program is not.
TEST_F(SliderInputTest, ASliderDestroyedWhileDraggedEndsTheTrackingFirst)
{
    RunIsolated([&] {
        StartAside();
        slider = AddSlider();
        slider->SetContinuous(true);
        test::LogCapture log;
        RunFrames(3, [&](int frame) {
            if (frame == 1) {
                events.held.insert(ENGINE_KEY_LBUTTON);
                slider->BeginDrag();
                EXPECT_TRUE(application->IsTrackingMouse());
                application->Remove(slider); // gone when this frame's pool drains
                slider = nullptr;
                PushMouse(MessageType::MouseMove, 200, 310);
            } else if (frame == 2) {
                EXPECT_FALSE(application->IsTrackingMouse());
            }
        });
        events.held.clear();
        // The action ran for the start of the drag only.
        EXPECT_EQ(journal, (Journal{"action:slider@0.00"}));
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("destroyed"), std::string::npos) << line;
    });
}

} // namespace
} // namespace apptest

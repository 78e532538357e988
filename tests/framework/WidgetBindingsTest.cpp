// The widgets' Lua classes: factories and their lifetime, handler setters,
// properties and the overloaded names.
#include "tests/framework/WidgetBindingsSupport.h"

#include "framework/widgets/Button.h"
#include "framework/widgets/ListView.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/TextField.h"

#include <gtest/gtest.h>

namespace {

using widgettest::LuaWidgets;

// Fixture for the binding tests; Child lets C++ checks reach the widgets a script has added under
// root.
class WidgetBindingsTest : public LuaWidgets {
protected:
    template <class T>
    T* Child(const char* name)
    {
        // dynamic_cast gives null both when no child has the name and when it has another type, so
        // callers assert non-null before using the result.
        return dynamic_cast<T*>(root->GetChildByName(name, true));
    }
};

TEST_F(WidgetBindingsTest, FactoriesMakeWidgetsThatLiveOnlyWhenHeld)
{
    // The button factory alone takes two string arguments; each factory's result is added to root
    // and checked the same way.
    const char* factories[] = {"CreateScrollView()", "CreateProgressBar()", "CreateSlider()",
                               "CreateTextField()", "CreateListView()", "CreateButton('b', '')"};
    for (const char* factory : factories) {
        SCOPED_TRACE(factory);
        // T.kept is added to root and so stays held; T.lost is held only by the Lua value and is
        // detached once the run ends.
        ASSERT_TRUE(Run(std::string("T.kept = ") + factory + " root:Add(T.kept)\n"
                        "T.lost = " + factory + "\n"
                        "T.kept.tag = 7"));
        EXPECT_EQ(Number("T.kept.tag"), 7);
        // The pool of the script's run has drained: the value is detached.
        test::LogCapture log;
        EXPECT_FALSE(Run("T.lost.tag = 1"));
        // Destroying T.kept clears root before the next factory's turn, and nil-ing both values
        // drops their Lua references.
        ASSERT_TRUE(Run("T.kept:Destroy() T.kept = nil T.lost = nil"));
    }
    // The Lua constructor's button lives as long as its value.
    ASSERT_TRUE(Run("T.button = wfButton('made', '')"));
    // Two frames of 0.1 s pass, so the button below must be held by its Lua value alone.
    Frames(2, 0.1f);
    // Setting title is read back through the caption, while the hint and texture keep their
    // defaults: an empty text and nil.
    ASSERT_TRUE(Run("T.button.title = 'Play'"));
    EXPECT_EQ(Text("T.button:GetCaption().text"), "Play");
    EXPECT_EQ(Text("T.button:GetHint().text"), "");
    EXPECT_EQ(Text("T.button:GetTexture()"), "nil");
}

TEST_F(WidgetBindingsTest, HandlerSettersTakeANameOrAMethodAndReplaceTheOldOne)
{
    // A bare name is called as a global function with the control; a name plus a table is called
    // as that table's method, with the table as self.
    ASSERT_TRUE(Run("T.c = CreateButton('ok', '') root:Add(T.c)\n"
                    "T.c:SetAction('T_record')\n"
                    "T.target = {}\n"
                    "function T.target:enter(c) T.calls = T.calls .. 'in:' .. c.name .. ';' end\n"
                    "function T.target:leave(c) T.calls = T.calls .. 'out:' .. c.name .. ';' end\n"
                    "T.c:SetActionIn('enter', T.target)\n"
                    "T.c:SetActionOut('leave', T.target)"));
    wf::Button* button = Child<wf::Button>("ok");
    ASSERT_NE(button, nullptr);
    {
        // The direct C++ calls run the Lua handlers, so a local pool drains what they leave behind
        // before the check.
        ph::AutoreleasePool pool;
        button->MouseEntered(nullptr);
        button->PerformAction();
        button->MouseExited(nullptr);
    }
    EXPECT_EQ(Text("T.calls"), "in:ok;ok;out:ok;");

    // T.target:act is defined only after SetAction, yet it runs, so the name is looked up when the
    // action fires. T_record no longer runs, since the new handler replaces the old one.
    ASSERT_TRUE(Run("T.calls = '' T.c:SetAction('act', T.target)\n"
                    "function T.target:act(c) T.calls = T.calls .. 'method:' .. c.name .. ';' end"));
    {
        ph::AutoreleasePool pool;
        button->PerformAction();
    }
    EXPECT_EQ(Text("T.calls"), "method:ok;");

    test::LogCapture log;
    // The test expects reading the action back from a control that has a handler to fail, while a
    // field with no action gives nil.
    EXPECT_FALSE(Run("T.c:GetAction()"));
    ASSERT_TRUE(Run("T.fresh = CreateTextField() root:Add(T.fresh) T.none = T.fresh:GetAction()"));
    EXPECT_EQ(Text("T.none"), "nil");
}

TEST_F(WidgetBindingsTest, ControlProperties)
{
    ASSERT_TRUE(Run("T.c = CreateTextField() root:Add(T.c) T.c.name = 'field'\n"
                    "T.c:SetRect(1, 2, 3, 4) local r = T.c:GetRect()\n"
                    "T.rect = r.origin.x .. ',' .. r.origin.y .. ',' .. r.maxX .. ',' .. r.maxY\n"
                    "T.c.tag = 5 T.c.keyEquivalent = 65 T.c:Disable()\n"
                    "T.state = tostring(T.c.enabled) T.c:Enable() T.state = T.state .. tostring(T.c:IsEnabled())\n"
                    "T.c:SetAttribute('Font size', 2) T.c:SetAttribute('Font name', 'Other')\n"
                    "T.c.text = 'hello' T.c.editable = true T.c.maxLength = 8\n"
                    "T.c.acceptsSeparatorCharacters = false\n"
                    "T.c:SetColorAccept(0xFF00FF00) T.c:SetColorDef(-1)\n"
                    "T.c:SetFontTracking(2) T.c:SetFontSpacing(1.5)"));
    // SetRect takes x, y, width and height: maxX is 1 + 3 = 4 and maxY is 2 + 4 = 6.
    EXPECT_EQ(Text("T.rect"), "1,2,4,6");
    EXPECT_EQ(Text("T.state"), "falsetrue");
    wf::TextField* field = Child<wf::TextField>("field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetTag(), 5);
    EXPECT_EQ(field->GetKeyEquivalent(), 65);
    EXPECT_EQ(field->GetFloatAttribute("Font size", 1), 2.0f);
    EXPECT_EQ(field->GetStringAttribute("Font name"), "Other");
    EXPECT_EQ(field->GetText(), "hello");
    EXPECT_TRUE(field->IsEditable());
    EXPECT_EQ(field->GetMaxLength(), 8);
    EXPECT_FALSE(field->GetAcceptsSeparatorCharacters());
    EXPECT_EQ(field->GetColorAccept(), 0xFF00FF00u);
    // A colour of -1 from Lua reads back as kNoColor.
    EXPECT_EQ(field->GetColorDef(), wf::TextField::kNoColor);
    EXPECT_EQ(Text("T.c.text .. T.c.maxLength .. tostring(T.c.editable)"), "hello8true");
}

TEST_F(WidgetBindingsTest, ProgressSliderListAndScrollNames)
{
    ASSERT_TRUE(Run("T.p = CreateProgressBar() root:Add(T.p)\n"
                    "T.p.progress = 2 T.value = T.p.value\n"
                    "T.p.value = 0.25 T.progress = T.p:GetProgress()\n"
                    "T.p.verticalMargin = 4 T.p.horizontalMargin = 6\n"
                    "T.margins = T.p:GetVerticalMargin() .. ',' .. T.p.horizontalMargin"));
    // Progress and value name the same setting; 2 is stored as 1, and a value of 0.25 is read back
    // through GetProgress.
    EXPECT_EQ(Number("T.value"), 1);
    EXPECT_EQ(Number("T.progress"), 0.25);
    EXPECT_EQ(Text("T.margins"), "4,6");

    // A slider's background is its own; the progress bar's stays unset.
    ASSERT_TRUE(Run("T.s = CreateSlider() T.s.name = 's' root:Add(T.s)\n"
                    "T.s:SetBackgroundTexture('data/textures/none')\n"
                    "T.s:SetKnobTexture('data/textures/none')\n"
                    "T.s.knobSize = 12 T.s.continuous = true T.s.horizontal = false T.s.value = 0.5\n"
                    "T.flags = T.s:GetKnobSize() .. tostring(T.s:IsContinuous()) .. tostring(T.s.horizontal)"));
    wf::Slider* slider = Child<wf::Slider>("s");
    ASSERT_NE(slider, nullptr);
    // On a slider, SetBackgroundTexture fills the slider's own background and leaves the inherited
    // one null.
    EXPECT_NE(slider->GetSliderBackgroundTexture(), nullptr);
    EXPECT_EQ(slider->GetBackgroundTexture(), nullptr);
    EXPECT_NE(slider->GetKnobTexture(), nullptr);
    EXPECT_EQ(Text("T.flags"), "12truefalse");
    // A texture read back from the slider can be set on it again.
    ASSERT_TRUE(Run("T.s:SetKnobTexture(T.s:GetKnobTexture())"));

    // SelectItem picks by value for a number and by text for a string.
    ASSERT_TRUE(Run("T.l = CreateListView() root:Add(T.l)\n"
                    "T.l:AddItem('first', 3) T.l:AddItem('3', 1) T.l:AddItem('last', 2)\n"
                    "T.l:SelectItem(3) T.byValue = T.l:GetSelectedItem()\n"
                    "T.l:SelectItem('3') T.byText = T.l.selectedPos\n"
                    "T.l.selectedPos = 5 T.kept = T.l:GetSelectedPos()\n"
                    "T.l:SetSelectionColor(0x80FF0000) T.l:SetLineHeight(20)\n"
                    "T.none = T.l:GetSelectionAnimation()\n"
                    "T.l:RemoveAllItems() T.empty = T.l:GetSelectedItem()"));
    // A number matches an item's value, so 3 picks 'first' (value 3), not the item whose text is
    // '3'.
    EXPECT_EQ(Text("T.byValue"), "first");
    EXPECT_EQ(Number("T.byText"), 1);
    // Position 5 lies past the three items, so the earlier selection at 1 stays.
    EXPECT_EQ(Number("T.kept"), 1);
    EXPECT_EQ(Text("T.none"), "nil");
    // With no items, the selected item reads as an empty string.
    EXPECT_EQ(Text("T.empty"), "");

    // The content view is a 250-high list in a 100-high view with a scroll step of 50. The
    // expected top of -100, not -120, matches 120 taken down to a whole step of 50, within the 150
    // the list can scroll.
    ASSERT_TRUE(Run("T.v = CreateScrollView() root:Add(T.v) T.v:SetRect(0, 0, 100, 100)\n"
                    "T.inner = CreateListView() T.inner.name = 'inner' T.v.contentView = T.inner\n"
                    "T.inner:SetLineHeight(50) for i = 1, 5 do T.inner:AddItem('item' .. i, i) end\n"
                    "T.v.scrollStep = 50 T.v:ScrollTo(120)\n"
                    "T.top = T.inner:GetRect().origin.y T.step = T.v:GetScrollStep()\n"
                    "T.same = T.v:GetContentView().name"));
    // The list laid itself out (250 high) before the scroll.
    EXPECT_EQ(Number("T.top"), -100);
    EXPECT_EQ(Number("T.step"), 50);
    // GetContentView returns the list that was set, checked by its name.
    EXPECT_EQ(Text("T.same"), "inner");
}

} // namespace

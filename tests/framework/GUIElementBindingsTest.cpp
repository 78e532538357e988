// The Lua face of the plain GUI element: bounds, enabled state and the
// action a subclass runs.
#include "tests/framework/WidgetBindingsSupport.h"

#include "foundation/ScriptBinding.h"

#include <gtest/gtest.h>

namespace {

using widgettest::LuaWidgets;

// Adds two helpers to the widget binding fixture, for the element a script named "e".
class GUIElementBindingsTest : public LuaWidgets {
protected:
    // Looks only at root's own children. The static_cast takes the found object to be a
    // GUIElement.
    wf::GUIElement* Element() { return static_cast<wf::GUIElement*>(root->GetChildByName("e", false)); }

    // Invokes the action from C++ with the element as argument. The local pool takes anything
    // autoreleased during the call.
    void RunAction()
    {
        ph::AutoreleasePool pool;
        wf::GUIElement* element = Element();
        ASSERT_NE(element->GetAction(), nullptr);
        element->GetAction()->Invoke(element);
    }
};

TEST_F(GUIElementBindingsTest, BoundsAndEnabledState)
{
    // SetBounds takes origin x and y, then width and height.
    ASSERT_TRUE(Run("T.e = CreateTestGUIElement() T.e.name = 'e' root:Add(T.e)\n"
                    "T.e:SetBounds(10, 20, 30, 40)\n"
                    "local b = T.e:GetBounds() T.bounds = b.origin.x .. ',' .. b.origin.y .. ',' .. b.maxX .. ',' .. b.maxY\n"
                    "T.log = tostring(T.e.enabled) T.e:Disable()\n"
                    "T.log = T.log .. tostring(T.e:IsEnabled()) T.e:Enable()\n"
                    "T.log = T.log .. tostring(T.e.enabled) T.e.enabled = false\n"
                    "T.log = T.log .. tostring(T.e.enabled) T.e:SetEnabled(true)"));
    // maxX is 10 + 30 and maxY is 20 + 40.
    EXPECT_EQ(Text("T.bounds"), "10,20,40,60");
    // Trace: enabled by default, then Disable, Enable, enabled = false. The final SetEnabled(true)
    // is checked from C++ below.
    EXPECT_EQ(Text("T.log"), "truefalsetruefalse");
    EXPECT_TRUE(Element()->IsEnabled());
    // No render has run since the bounds were set, so the transform still reads as dirty.
    EXPECT_TRUE(Element()->IsTransformDirty());
}

TEST_F(GUIElementBindingsTest, SetActionByNameOrMethodReplacesTheHandler)
{
    // The element has no action at first. A name alone names a global function. T_record appends
    // the element's name and ";" to T.calls, as the expected "e;" shows.
    ASSERT_TRUE(Run("T.e = CreateTestGUIElement() T.e.name = 'e' root:Add(T.e)\n"
                    "T.none = T.e:GetAction()\n"
                    "T.e:SetAction('T_record')"));
    EXPECT_EQ(Text("T.none"), "nil");
    RunAction();
    EXPECT_EQ(Text("T.calls"), "e;");

    // With a table, the named method is called on the table as self, with the element as argument.
    // It replaces the first action, which does not run again.
    ASSERT_TRUE(Run("T.target = { tag = 'target' }\n"
                    "function T.target:onClick(e) T.calls = T.calls .. self.tag .. ':' .. e.name .. ';' end\n"
                    "T.e:SetAction('onClick', T.target)"));
    RunAction();
    EXPECT_EQ(Text("T.calls"), "e;target:e;");

    // A handler has no Lua class: reading it back is a script error.
    test::LogCapture log;
    // The handler type has no Lua class, so passing it back to Lua fails with luabind's
    // unregistered class error.
    EXPECT_FALSE(Run("T.e:GetAction()"));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("unregistered class"), std::string::npos)
        << log.lines().back();
}

} // namespace

// The references a script may give up: only those it took ("AddRef") or that
// a factory handed it. Giving up one held by a parent, a pool or a Lua value
// is a script error that changes nothing; a freed object must never be
// reached (the sanitizer build turns any such slip into a failure).
#include "tests/framework/WidgetBindingsSupport.h"

#include "foundation/ScriptBinding.h"
#include "foundation/ScriptEngine.h"
#include "framework/widgets/GUIControl.h"

#include <luabind/function.hpp>

#include <string>

#include <unistd.h>

namespace {


// A factory that hands the script the first reference, its value the keeper.
wf::ScriptReference<wf::Element> CreateScriptElement()
{
    return wf::ScriptReference<wf::Element>(new wf::Element);
}

// Did any logged line refuse a reference the script does not hold?
bool LoggedARefusal(const test::LogCapture& log)
{
    for (const std::string& line : log.lines())
        if (line.find("the script holds no reference") != std::string::npos)
            return true;
    return false;
}

class ScriptReferenceTest : public widgettest::LuaWidgets {
protected:
    void SetUp() override
    {
        LuaWidgets::SetUp();
        static const bool registered = [] {
            luabind::module(test::State())[luabind::def("CreateScriptElement", &CreateScriptElement)];
            return true;
        }();
        ASSERT_TRUE(registered);
    }

    // Runs the chunk, drains its pool, collects and runs a frame: whatever
    // the calls did to the counts shows up now.
    bool RunAndSettle(const std::string& lua)
    {
        const bool ran = Run(lua);
        Run("collectgarbage()");
        Frames(1, 0.1f);
        return ran;
    }
};

TEST_F(ScriptReferenceTest, GivingUpAReferenceTheScriptDoesNotHoldIsAScriptError)
{
    struct Case {
        const char* name;
        const char* make; // leaves the object in T.o
        const char* call; // must fail
        int32_t left;     // references after it: the parent's, a Lua value's
    };
    const Case cases[] = {
        {"a pool's reference", "T.o = CreateTestElement() root:Add(T.o)", "T.o:Release()", 1},
        {"a pool's reference, autoreleased", "T.o = CreateTestElement() root:Add(T.o)",
         "T.o:Autorelease()", 1},
        {"a timer's pool reference", "T.o = CreateTimer(5, function() end) root:Add(T.o)",
         "T.o:Release()", 1},
        {"a parent's reference through a tree query",
         "local e = CreateTestElement() e.name = 'child' root:Add(e) T.o = root:GetChildByName('child', false)",
         "T.o:Release()", 1},
        {"a Lua value's reference", "T.o = SpriteElement() root:Add(T.o)", "T.o:Release()", 2},
        {"one AddRef given up twice", "T.o = CreateTestElement() root:Add(T.o) T.o:AddRef()",
         "T.o:Release() T.o:Release()", 1},
        {"one AddRef handed to a pool, then released",
         "T.o = CreateTestElement() root:Add(T.o) T.o:AddRef()", "T.o:Autorelease() T.o:Release()", 1},
        {"a factory's reference given up twice", "T.o = CreateScriptElement() root:Add(T.o)",
         "T.o:Release() T.o:Release()", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunAndSettle(c.make));
        wf::Object* object = root->GetChildAt(0);
        ASSERT_NE(object, nullptr);
        test::LogCapture log;
        EXPECT_FALSE(RunAndSettle(c.call));
        EXPECT_TRUE(LoggedARefusal(log));
        ASSERT_EQ(root->GetChildAt(0), object) << "the parent's child is still there";
        EXPECT_EQ(object->GetRefCount(), c.left);
        ASSERT_TRUE(Run("T.o = nil"));
        RunAndSettle("");
        root->RemoveAllChildren();
        Frames(1, 0.1f);
    }
}

// A control's action is given the control, which its parent holds.
TEST_F(ScriptReferenceTest, AnActionReleasingItsControlIsAScriptError)
{
    ASSERT_TRUE(RunAndSettle("T.c = CreateButton('ok', '') root:Add(T.c)\n"
                             "function T_drop(c) c:Release() T.after = c.name end\n"
                             "T.c:SetAction('T_drop')"));
    ph::Pointer<wf::GUIControl> button = static_cast<wf::GUIControl*>(root->GetChildAt(0));
    ASSERT_TRUE(button);
    test::LogCapture log;
    {
        ph::AutoreleasePool pool;
        button->PerformAction();
    }
    RunAndSettle("");
    EXPECT_EQ(button->GetRefCount(), 2) << "the parent's and the test's";
    EXPECT_EQ(Text("T.after"), "nil") << "the action stopped at the refused call";
    EXPECT_TRUE(LoggedARefusal(log));
}

TEST_F(ScriptReferenceTest, TheScriptsOwnReferencesComeAndGo)
{
    // AddRef keeps an autoreleased object past its pool; Release gives it up.
    ASSERT_TRUE(RunAndSettle("T.o = CreateTestElement() T.o.name = 'kept' T.o:AddRef()"));
    EXPECT_EQ(Text("T.o.name"), "kept");
    ASSERT_TRUE(RunAndSettle("T.o:Release()"));
    EXPECT_EQ(Text("T.o.name"), "<error>") << "the value is detached from the freed object";

    // Autorelease hands the script's reference to the pool of the chunk.
    ASSERT_TRUE(RunAndSettle("T.o = CreateTestElement() T.o:AddRef() T.o:AddRef()"));
    ASSERT_TRUE(RunAndSettle("assert(T.o:Autorelease() ~= nil)"));
    EXPECT_EQ(Text("T.o.name"), "");
    ASSERT_TRUE(RunAndSettle("T.o:Autorelease()"));
    EXPECT_EQ(Text("T.o.name"), "<error>");
}

// The factory's reference is the script's while its value is the keeper:
// "Release" gives it up at once, collecting the value gives up one still held,
// and whichever comes first, nothing is given up twice.
TEST_F(ScriptReferenceTest, AFactorysReferenceIsGivenUpOnceByReleaseOrByCollection)
{
    struct Case {
        const char* name;
        const char* steps;
        int expectedAfterSteps; // references left while root holds the element
    };
    const Case cases[] = {
        {"kept by the value", "", 2},
        {"released", "T.o:Release()", 1},
        {"autoreleased", "T.o:Autorelease()", 1},
        {"an extra AddRef, then released", "T.o:AddRef() T.o:Release()", 2},
        {"an extra AddRef, both released", "T.o:AddRef() T.o:Release() T.o:Release()", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunAndSettle(std::string("T.o = CreateScriptElement() root:Add(T.o) ") + c.steps));
        ph::Pointer<wf::Object> element = root->GetChildAt(0);
        ASSERT_TRUE(element);
        EXPECT_EQ(element->GetRefCount(), c.expectedAfterSteps + 1) << "with the test's own";
        ASSERT_TRUE(RunAndSettle("T.o = nil"));
        EXPECT_EQ(element->GetRefCount(), 2) << "the value gave up what the script still held";
        root->RemoveAllChildren();
        Frames(1, 0.1f);
        EXPECT_EQ(element->GetRefCount(), 1);
    }

    // Released by the script with no other holder: the object dies at once and
    // the value stays a detached value, collected without a second release.
    ASSERT_TRUE(RunAndSettle("T.o = CreateScriptElement() T.o.name = 'gone' T.o:Release()"));
    EXPECT_EQ(Text("T.o.name"), "<error>");
    EXPECT_FALSE(RunAndSettle("T.o:Release()"));
    ASSERT_TRUE(RunAndSettle("T.o = nil"));
}

// Closing the state finalises the values newest first: here the parent's,
// whose object then releases the child, the child's only holder left
// besides its value. The child's value must not reach the dead child
// afterwards.
TEST_F(ScriptReferenceTest, AValueWhoseObjectDiedWhileTheStateClosedLeavesItAlone)
{
    EXPECT_EXIT(
        {
            const bool ran = Run("T.child = CreateScriptElement() T.parent = CreateScriptElement() "
                                 "T.parent:Add(T.child) T.child:Release()");
            wf::ScriptEngine::Instance().CloseState();
            _exit(ran ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

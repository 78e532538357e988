/*
 * Drives the Lua bindings of scene objects through the LuaScene fixture. Each test runs script
 * chunks with Run, reads results back with Text and Number, and sometimes checks the C++ tree
 * under root directly. Chunks share values through the global table T, because a chunk's locals
 * end with it. Frames steps the scene a number of times by a time step, so timers can fire between
 * chunks. The last test registers binding groups on a bare Lua state in the wrong order.
 */
#include "tests/framework/LuaSceneSupport.h"

#include "framework/script/SoundElementBindings.h"
#include "framework/script/VoiceElementBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using luascene::LuaScene;

// "Object " and a pointer's worth of upper-case hexadecimal digits.
bool IsObjectText(const std::string& text)
{
    // The length must be exact: 7 prefix characters plus 16 digits, the width of a 64-bit address
    // in hexadecimal. A shorter address or lower-case digits fail.
    const std::string prefix = "Object ";
    if (text.size() != prefix.size() + 16 || text.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Searching only from the end of the prefix, npos means every remaining character is a digit
    // or A to F.
    return text.find_first_not_of("0123456789ABCDEF", prefix.size()) == std::string::npos;
}

// The fixture adds nothing of its own; it only names the suite.
class ElementBindingsTest : public LuaScene {};

TEST_F(ElementBindingsTest, TostringNamesTheObjectByItsAddress)
{
    // Elements, a timer, an animator and root itself all go through the check, so the text form
    // holds for objects of several kinds.
    ASSERT_TRUE(Run("T.a = CreateTestElement() T.b = CreateTestElement()\n"
                    "root:Add(T.a) root:Add(T.b)\n"
                    "T.timer = CreateTimer(1, 'x') root:Add(T.timer)\n"
                    "T.animator = CreateAnimator() root:Add(T.animator)"));
    for (const char* object : {"T.a", "T.b", "root", "T.timer", "T.animator"})
        EXPECT_TRUE(IsObjectText(Text(object))) << object << ": " << Text(object);
    // Two objects of one kind give different text, so the text depends on the object and not on
    // its type.
    EXPECT_NE(Text("T.a"), Text("T.b"));
    EXPECT_NE(Text("T.timer"), Text("T.animator"));
    // The same object reached twice reads the same.
    EXPECT_EQ(Text("T.a:Parent()"), Text("root"));
}

TEST_F(ElementBindingsTest, ObjectNamesAndFlags)
{
    // Each field is written one way and read the other, by method and by property, so both routes
    // must reach one value. The log gains an entry after each step.
    ASSERT_TRUE(Run("T.a = CreateTestElement() root:Add(T.a)\n"
                    "T.a:SetName('first') T.a.order = 4\n"
                    "T.log = T.a:GetName() .. ',' .. T.a.name .. ',' .. T.a.order .. ','\n"
                    "T.a:Hide() T.log = T.log .. tostring(T.a:IsVisible()) .. ','\n"
                    "T.a.visible = true T.log = T.log .. tostring(T.a.visible) .. ','\n"
                    "T.a:Stop() T.log = T.log .. tostring(T.a:IsPaused()) .. ','\n"
                    "T.a:Go() T.log = T.log .. tostring(T.a.paused) .. ','\n"
                    "T.a:SetPaused(true) T.log = T.log .. tostring(T.a.paused) .. ','\n"
                    "T.a.paused = false T.a:SetVisible(false) T.a:Show()\n"
                    "T.log = T.log .. tostring(T.a:IsDead()) .. tostring(T.a.visible)"));
    // Trace: the name read twice, order 4, Hide then false, visible = true then true, Stop then
    // paused true, Go then false, SetPaused(true) then true, and finally not dead and visible
    // after Show.
    EXPECT_EQ(Text("T.log"), "first,first,4,false,true,true,false,true,falsetrue");
    // The order property and the z value are one field: setting order to 4 shows up in GetZ.
    EXPECT_EQ(Number("T.a:GetZ()"), 4);
}

TEST_F(ElementBindingsTest, TreeMembershipFromScripts)
{
    // b is a grandchild of root, so only the recursive search finds it. AttachTo(nil) leaves b
    // under a, as the Parent check below shows.
    ASSERT_TRUE(Run("T.a = CreateTestElement() T.a.name = 'a'\n"
                    "T.b = CreateTestElement() T.b.name = 'b'\n"
                    "T.a:AttachTo(root) T.a:Add(T.b)\n"
                    "T.b:AttachTo(nil)\n"
                    "T.found = root:GetChildByName('b', true)\n"
                    "T.shallow = root:GetChildByName('b', false)"));
    EXPECT_EQ(Text("T.found.name"), "b");
    // The non-recursive search looks only at root's own children. A missing child comes back as
    // nil.
    EXPECT_EQ(Text("T.shallow"), "nil");
    EXPECT_EQ(Text("T.b:Parent().name"), "a");
    // Removing a from itself must not fail the chunk. root:Remove(T.a) then takes a out, so the
    // C++ search below finds nothing.
    ASSERT_TRUE(Run("T.b:Detach() T.a:Remove(T.a) root:Remove(T.a)"));
    EXPECT_EQ(root->GetChildByName("a", true), nullptr);
    // Destroy both marks the element dead and takes it out of root.
    ASSERT_TRUE(Run("T.c = CreateTestElement() T.c.name = 'c' root:Add(T.c) T.c:Destroy()\n"
                    "T.dead = T.c:IsDead()"));
    EXPECT_EQ(Text("T.dead"), "true");
    EXPECT_EQ(root->GetChildByName("c", true), nullptr);
}

// Scripts keep values from factories, tweens, callbacks and tree queries
// after the objects are gone: using one then is a logged script error.
TEST_F(ElementBindingsTest, ValuesKeptAfterTheirObjectsDiedAreScriptErrors)
{
    // keep runs first and stores the value in T.kept; use runs after the object is gone and must
    // fail.
    struct KeptCase {
        const char* name;
        const char* keep;
        const char* use;
    };
    // Each case gets its value a different way: straight from a factory, as the tween
    // moveElementTo returns, as the argument a timer passes to its callback, and from Parent()
    // inside a timer callback.
    const KeptCase cases[] = {
        {"a destroyed element", "T.kept = CreateTestElement() root:Add(T.kept) T.kept:Destroy()",
         "T.kept:SetX(1)"},
        {"the tween of a destroyed element",
         "local e = CreateTestElement() root:Add(e) T.kept = moveElementTo(e, 1, 10, 10) e:Destroy()",
         "T.kept:Play()"},
        {"a one-shot timer given to its echo",
         "root:Add(CreateEchoTimer(0.1, function(timer) T.kept = timer end))",
         "T.kept:GetTimeToFire()"},
        {"a parent destroyed by a timer",
         "local p = CreateTestElement() local c = CreateTestElement() p:Add(c) root:Add(p)\n"
         "root:Add(CreateTimer(0.1, function() T.kept = c:Parent() p:Destroy() end))",
         "T.kept.name = 'x'"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Run(c.keep));
        // Two frames of 0.25 go past the 0.1 delay of each timer, so the callbacks have run and
        // the objects are gone before the use.
        Frames(2, 0.25f);
        // T.kept keeps its value through a full collection, so the use reaches a value whose
        // object has died, not nil.
        ASSERT_TRUE(Run("collectgarbage()"));
        // The capture starts only now, so the last line it holds comes from the use.
        test::LogCapture log;
        EXPECT_FALSE(Run(c.use));
        ASSERT_FALSE(log.lines().empty());
        // The refusal shows as Lua's indexing error in the last logged line.
        EXPECT_NE(log.lines().back().find("attempt to index"), std::string::npos)
            << log.lines().back();
        // Clearing T.kept keeps one case's value from carrying into the next case.
        ASSERT_TRUE(Run("T.kept = nil"));
    }

    // A timer calling a method of an element that died before it fired.
    ASSERT_TRUE(Run("local e = CreateTestElement() root:Add(e) e:Destroy()\n"
                    "root:Add(CreateTimer(0.1, 'Hide', e))"));
    // Here the error comes from the timer firing during Frames, not from a chunk. The capture
    // starts before that frame, so the indexing error is its first line.
    test::LogCapture log;
    Frames(1, 0.25f);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("attempt to index"), std::string::npos)
        << log.lines().front();
}

TEST_F(ElementBindingsTest, ValuesOfObjectsThatDiedAreRefusedAsSelfAndAsArguments)
{
    // Each object's last holder goes: the pool of the chunk that made it, or
    // the parent it is removed from.
    ASSERT_TRUE(Run("T.timer = CreateTimer(1, 'x') T.animator = CreateAnimator()\n"
                    "T.element = CreateTestElement() T.sequence = CreateCompositionSequence()\n"
                    "T.removed = CreateTestElement() root:Add(T.removed)"));
    // root was the last holder of T.removed. Removing it in a chunk of its own lets it die.
    ASSERT_TRUE(Run("root:Remove(T.removed)"));
    // One frame is enough for every object made above to be gone.
    Frames(1, 0.1f);
    test::LogCapture log;
    // The dead object is used as self, by method call, property read and property write, and as an
    // argument to Add, moveElementTo and AddElement, the last on a freshly made sequence. Each
    // chunk must fail.
    for (const char* use : {"T.timer:GetTimeToFire()", "T.timer.timeToFire = 2", "T.animator:Play()",
                            "T.element:SetX(1)", "return T.element.x", "root:Add(T.element)",
                            "T.removed:GetName()", "T.removed:AttachTo(root)",
                            "moveElementTo(T.removed, 1, 2, 3)", "T.sequence:AddElement(T.removed)",
                            "T.sequence:Play()", "CreateCompositionSequence():AddElement(T.element)"}) {
        SCOPED_TRACE(use);
        EXPECT_FALSE(Run(use));
    }
    // None of the refused Add or AttachTo calls left a child under root.
    EXPECT_EQ(root->GetChildCount(), 0u);
}

TEST_F(ElementBindingsTest, ElementValuesThroughGettersSettersAndProperties)
{
    // Opacity 2 and transparency -1 are out of range on purpose, so the reads below show the
    // clamping.
    ASSERT_TRUE(Run("T.e = CreateTestElement() root:Add(T.e)\n"
                    "T.e:SetX(3) T.e.y = 4 T.e:SetZ(2)\n"
                    "T.e:SetScaleX(2) T.e.scaleY = 3\n"
                    "T.e:SetAngle(0.5) T.e.opacity = 2 T.e.transparency = -1\n"
                    "T.e.ignoresMouse = true T.e:SetIgnoresParentOpacity(true)"));
    EXPECT_EQ(Number("T.e:GetX()"), 3);
    EXPECT_EQ(Number("T.e.x"), 3);
    EXPECT_EQ(Number("T.e:GetY()"), 4);
    EXPECT_EQ(Number("T.e.z"), 2);
    EXPECT_EQ(Number("T.e.order"), 2);
    // GetScale reads the larger factor: scaleX 2 and scaleY 3 give 3.
    EXPECT_EQ(Number("T.e:GetScale()"), 3);
    EXPECT_EQ(Number("T.e.scaleX"), 2);
    EXPECT_EQ(Number("T.e:GetScaleY()"), 3);
    EXPECT_EQ(Number("T.e.angle"), 0.5);
    // Opacity 2 is clamped to 1 and transparency -1 to 0.
    EXPECT_EQ(Number("T.e:GetOpacity()"), 1);
    EXPECT_EQ(Number("T.e.transparency"), 0);
    EXPECT_EQ(Text("T.e:GetIgnoresMouse()"), "true");
    EXPECT_EQ(Text("T.e.ignoresParentOpacity"), "true");
    ASSERT_TRUE(Run("T.e:SetXY(7, 8) T.e:SetScale(5) T.e:SetScaleXY(1, 0.5) T.e:SetTransparency(0.25)\n"
                    "T.e.scale = 4 T.e:SetIgnoresMouse(false) T.e.ignoresParentOpacity = false"));
    // SetXY(7, 8) gives 7 + 8 = 15.
    EXPECT_EQ(Number("T.e.x + T.e.y"), 15);
    // scale = 4 runs after SetScaleXY(1, 0.5) and sets both factors: 4 * 10 + 4 = 44.
    EXPECT_EQ(Number("T.e.scaleX * 10 + T.e.scaleY"), 44);
    EXPECT_EQ(Number("T.e:GetTransparency()"), 0.25);
    EXPECT_EQ(Text("T.e.ignoresMouse"), "false");
    EXPECT_EQ(Text("T.e:GetIgnoresParentOpacity()"), "false");
}

TEST_F(ElementBindingsTest, TheCenterIsACopyNotAViewIntoTheElement)
{
    // center reads and writes the hot spot. T.c is taken while the hot spot is (3, 4), then
    // changed on its own while the element moves on to (5, 6) and to (9, 10).
    ASSERT_TRUE(Run("T.e = CreateTestElement() root:Add(T.e)\n"
                    "T.e:SetHotSpot(3, 4)\n"
                    "T.c = T.e.center\n"
                    "T.c.x = 100\n"
                    "T.e:SetHotSpot(5, 6)\n"
                    "T.e.center = Point(9, 10)"));
    // The copy keeps the 100 written into it and the y of 4 it had when taken. The later
    // SetHotSpot(5, 6) does not reach it.
    EXPECT_EQ(Number("T.c.x"), 100);
    EXPECT_EQ(Number("T.c.y"), 4);
    EXPECT_EQ(Number("T.e.center.x"), 9);
    EXPECT_EQ(Number("T.e.center.y"), 10);
}

TEST_F(ElementBindingsTest, LinksFromScripts)
{
    ASSERT_TRUE(Run("T.a = CreateTestElement() root:Add(T.a) T.a:SetXY(10, 10) T.a.angle = 1\n"
                    "T.b = CreateTestElement() root:Add(T.b) T.b:SetXY(15, 20)\n"
                    "T.c = CreateTestElement() root:Add(T.c) T.c:SetXY(1, 2)\n"
                    "T.b:linkWithoutOffset(T.a)\n"
                    "T.c:LinkTo(T.a)"));
    // linkWithoutOffset subtracts a's fields from b's: x 15 - 10 = 5, y 20 - 10 = 10, angle 0 - 1
    // = -1. Here a's hot spot of 0 adds nothing.
    EXPECT_EQ(Number("T.b.x"), 5);
    EXPECT_EQ(Number("T.b.y"), 10);
    EXPECT_EQ(Number("T.b.angle"), -1);
    // LinkTo leaves the fields as they are, so c's x stays 1.
    EXPECT_EQ(Number("T.c.x"), 1);
    // Children are in the order they were added: index 2 is c and index 0 is a.
    wf::Element* c = root->GetChildAt(2)->AsElement();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetLinkParent(), root->GetChildAt(0)->AsElement());
}

TEST_F(ElementBindingsTest, AutoreleaseAddRefAndRelease)
{
    // Kept by an extra reference past its pool, then handed to the next one.
    ASSERT_TRUE(Run("T.e = CreateTestElement() T.e.name = 'kept' T.e:AddRef()"));
    // Autorelease returns the object itself and puts one reference in this chunk's pool. AttachTo
    // adds root's reference.
    ASSERT_TRUE(Run("T.same = tostring(T.e:Autorelease()) == tostring(T.e) T.e:AttachTo(root)"));
    EXPECT_EQ(Text("T.same"), "true");
    wf::Object* kept = root->GetChildByName("kept", false);
    ASSERT_NE(kept, nullptr);
    // With both pools gone, root's reference alone is left.
    EXPECT_EQ(kept->GetRefCount(), 1);
    ASSERT_TRUE(Run("T.e:AddRef()"));
    EXPECT_EQ(kept->GetRefCount(), 2);
    ASSERT_TRUE(Run("T.e:Release()"));
    EXPECT_EQ(kept->GetRefCount(), 1);
}

TEST_F(ElementBindingsTest, WrongArgumentTypesAreLuaErrorsNotCrashes)
{
    // The capture keeps the logged errors of the failing chunks out of the test output.
    test::LogCapture log;
    // Each chunk passes a wrong type or too few arguments. The chunk must fail with a Lua error
    // and nothing must crash.
    EXPECT_FALSE(Run("root:SetX('left')"));
    EXPECT_FALSE(Run("root:Add(42)"));
    EXPECT_FALSE(Run("moveElementTo(Point(1, 2), 1, 2, 3)"));
    EXPECT_FALSE(Run("CreateAnimator():SetKey('x', 1, 2)"));
    EXPECT_FALSE(Run("CreateTimer()"));
    // A method taken from its object and called without one.
    EXPECT_FALSE(Run("local s = CreateCompositionSequence() s.SetEndAction(nil, 'OnEnd', {})"));
    // No failed call left anything under root.
    EXPECT_EQ(root->GetChildCount(), 0u);
}

} // namespace

namespace {

// The state has luabind opened but no classes. Each group whose classes derive from an
// unregistered base must refuse to register.
TEST(BindingOrder, AClassRegisteredBeforeItsBaseIsRefusedNotACrash)
{
    lua_State* state = luaL_newstate();
    luabind::open(state);
    test::LogCapture log;
    EXPECT_FALSE(RegisterCompositeObjectBindings(state));
    EXPECT_FALSE(RegisterElementBindings(state));
    EXPECT_FALSE(RegisterTimerBindings(state));
    EXPECT_FALSE(RegisterAnimatorBindings(state));
    EXPECT_FALSE(RegisterSoundElementBindings(state));
    EXPECT_FALSE(RegisterVoiceElementBindings(state));
    // Each of the six refused groups logs one line.
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(RegisterObjectBindings(state));
    // After the Object bindings, the timer group registers. In this test it needs no other base
    // group.
    EXPECT_TRUE(RegisterTimerBindings(state));
    // The test made the state, so the test closes it.
    lua_close(state);
}

} // namespace

// Game screens and their objects driven from scripts: the click rule through
// the objects' events, ids, destruction (of objects and of the screen), the
// random pickers, the objects root, replacement, the hit rule for nearly
// transparent objects and the particle systems objects carry.
#include "framework/InputEvent.h"
#include "framework/media/ParticleEmitter.h"
#include "framework/media/ParticleSystem.h"
#include "game/screens/GameObject.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenStack.h"
#include "game/events/Task.h"
#include "render/Animation.h"

#include "tests/framework/ParticleFiles.h"
#include "tests/game/GameScriptSupport.h"
#include "tests/render/MemoryTexture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using gametest::GameScript;

// "Room" notes every callback in T.log; T.image is a 32 x 16 opaque picture.
const char* const kRoomClass = R"(
T.log = {}
function note(text) T.log[#T.log + 1] = text end
function log() local text = table.concat(T.log, " ") T.log = {} return text end
class 'Room' (GameScreen)
function Room:__init(name) GameScreen.__init(self, name) end
local function object(name, short)
    Room[name] = function(self, o) note(short .. ":" .. o:GetName()) return true end
end
object("onGameObjectLeftDown", "down")
object("onGameObjectLeftUp", "up")
object("onGameObjectClick", "click")
object("onGameObjectRightDown", "rdown")
object("onGameObjectRightUp", "rup")
object("onGameObjectMouseIn", "in")
object("onGameObjectMouseOut", "out")
function Room:onLeftMouseDown(p) note("screen:" .. p.x .. "," .. p.y) return true end
function Room:onRightMouseUp(x, y) note("screenrup:" .. x .. "," .. y) return true end
function Room:Make(name, x, y) return self:CreateObject(name, T.image, x or 0, y or 0, 1, 0, 1, 1) end
)";

class GameScreenTest : public GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        luabind::globals(test::State())["T"]["image"] = image.Get();
        ASSERT_TRUE(Run(kRoomClass));
        ASSERT_TRUE(Run("T.room = Room('room') stack:Push(T.room)"));
        room = dynamic_cast<gf::GameScreen*>(stack->Top());
        ASSERT_NE(room, nullptr);
    }

    void TearDown() override
    {
        room = nullptr;
        GameScript::TearDown();
    }

    gf::GameObject* Object(const std::string& name) { return room->GetGameObjectByName(name); }

    std::string Log() { return Text("log()"); }

    // One responder operation on an object, as the application sends it.
    void Send(const std::string& name, const std::string& action)
    {
        ph::AutoreleasePool pool;
        gf::GameObject* object = Object(name);
        ASSERT_NE(object, nullptr) << name;
        wf::InputEvent event;
        if (action == "down")
            EXPECT_TRUE(object->MouseDown(&event));
        else if (action == "up")
            EXPECT_TRUE(object->MouseUp(&event));
        else if (action == "rdown")
            EXPECT_TRUE(object->RightMouseDown(&event));
        else if (action == "rup")
            EXPECT_TRUE(object->RightMouseUp(&event));
        else if (action == "in")
            EXPECT_TRUE(object->MouseEntered(&event));
        else if (action == "out")
            EXPECT_TRUE(object->MouseExited(&event));
    }

    ph::Pointer<test::MemoryTexture> texture = ph::AdoptReference(new test::MemoryTexture(32, 16, 32, 16));
    ph::Pointer<pr::Animation> image =
        ph::AdoptReference(new pr::Animation(texture.Get(), 1, 1.0f, 0, 0, 32, 16));
    gf::GameScreen* room = nullptr;
};

TEST_F(GameScreenTest, MouseEventsOnObjectsBecomeTheScreensCallbacks)
{
    ASSERT_TRUE(Run("T.room:Make('a') T.room:Make('b')"));
    const struct {
        std::vector<std::pair<const char*, const char*>> steps;
        const char* log;
    } cases[] = {
        {{{"a", "down"}, {"a", "up"}}, "down:a up:a click:a"},
        {{{"a", "down"}, {"b", "up"}}, "down:a up:b"},
        // The release clears the pressed object: a second release is no click.
        {{{"a", "down"}, {"b", "up"}, {"a", "up"}}, "down:a up:b up:a"},
        {{{"a", "rdown"}, {"a", "up"}}, "rdown:a up:a click:a"},
        // Nothing listens to right releases; the right press still counts.
        {{{"a", "rdown"}, {"a", "rup"}, {"b", "in"}, {"b", "out"}, {"a", "up"}},
         "rdown:a in:b out:b up:a click:a"},
        {{{"a", "up"}}, "up:a"},
    };
    for (const auto& c : cases) {
        for (const auto& step : c.steps)
            Send(step.first, step.second);
        EXPECT_EQ(Log(), c.log) << c.log;
    }

    // A press that no object takes reaches the screen with the point; the
    // release keeps the two numbers.
    wf::InputEvent down = gametest::MakeInputEvent(ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_LBUTTON, 12, 34);
    wf::InputEvent up = gametest::MakeInputEvent(ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_RBUTTON, 5, 6);
    EXPECT_TRUE(room->MouseDown(&down));
    EXPECT_TRUE(room->RightMouseUp(&up));
    EXPECT_EQ(Log(), "screen:12,34 screenrup:5,6");
    EXPECT_TRUE(room->HitTest(-1000, 1000));
    EXPECT_EQ(room->GetElementUnderMouse(), nullptr);

    // A failing callback is logged; the dispatch goes on to the click.
    ASSERT_TRUE(Run("function Room:onGameObjectLeftUp(o) error('broken on purpose') end"));
    test::LogCapture capture;
    Send("a", "down");
    Send("a", "up");
    EXPECT_EQ(Log(), "down:a click:a");
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(GameScreenTest, ADefaultClassAnswersTrueAndConsumesPresses)
{
    ASSERT_TRUE(Run("T.plain = GameScreen('plain') stack:Push(T.plain)\n"
                    "T.o = T.plain:CreateObject('o', T.image, 0, 0, 0, 0, 1, 1)"));
    auto* plain = dynamic_cast<gf::GameScreen*>(stack->Top());
    ASSERT_NE(plain, nullptr);
    wf::InputEvent down = gametest::MakeInputEvent(ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_LBUTTON, 1, 2);
    EXPECT_TRUE(plain->MouseDown(&down));
    EXPECT_TRUE(plain->RightMouseDown(&down));
    EXPECT_EQ(Text("T.plain:onGameObjectClick(T.o)"), "true");
    EXPECT_EQ(Text("T.plain:onGameObjectRightUp(T.o)"), "true");
}

TEST_F(GameScreenTest, IdsCountOnAndDestroyedObjectsReceiveNothing)
{
    ASSERT_TRUE(Run("T.z = T.room:Make('z') T.m = T.room:Make('m') T.a = T.room:Make('a')\n"
                    "T.again = T.room:CreateObject('m', nil, 50, 50, 9, 0, 1, 1)"));
    EXPECT_EQ(Text("T.z:GetName() .. T.m:GetName() .. T.a:GetName()"), "zma");
    EXPECT_EQ(room->GetNextId(), 3);
    EXPECT_EQ(Object("m")->GetId(), 1);
    // The same name gives the same object, unchanged.
    EXPECT_EQ(Text("T.again:GetX()"), "0");
    EXPECT_EQ(Text("T.room:GetObjectAtIndex(1):GetName()"), "m");
    EXPECT_EQ(Text("T.room:GetObjectAtIndex(7)"), "nil");
    EXPECT_EQ(Text("#T.room:GetAllObjects() .. T.room:GetAllObjects()[1]:GetName()"), "3a");

    ph::Pointer<gf::GameObject> m(Object("m"));
    EXPECT_EQ(Text("T.room:DestroyObject('m')"), "true");
    EXPECT_EQ(Text("T.room:DestroyObject('m')"), "false");
    EXPECT_EQ(Text("T.room:GetGameObjectByName('m')"), "nil");
    EXPECT_TRUE(m->IsDead());
    EXPECT_EQ(m->Parent(), nullptr);
    EXPECT_EQ(m->GetScreen(), nullptr);
    // Its events reach nobody now.
    wf::InputEvent event;
    EXPECT_TRUE(m->MouseDown(&event));
    EXPECT_TRUE(m->MouseUp(&event));
    EXPECT_EQ(Log(), "");
    // Ids are never given twice.
    ASSERT_TRUE(Run("T.room:Make('m')"));
    EXPECT_EQ(Object("m")->GetId(), 3);
    EXPECT_NE(Object("m"), m.Get());

    // A script's Destroy also takes the object out of the screen.
    ASSERT_TRUE(Run("T.z:Destroy() T.room:RemoveObject('a')"));
    EXPECT_EQ(room->GetObjectCount(), 1);
    EXPECT_EQ(Text("T.room:GetGameObjectByName('z')"), "nil");

    // A release on an object whose press happened before the object died
    // and was replaced is no click.
    Send("m", "down");
    ASSERT_TRUE(Run("T.room:DestroyObject('m') T.room:Make('m')"));
    Send("m", "up");
    EXPECT_EQ(Log(), "down:m up:m");
}

TEST_F(GameScreenTest, ObjectsThatOutliveTheirScreenCallNothingBack)
{
    ASSERT_TRUE(Run("T.a = T.room:Make('a')\n"
                    "T.listener = { seen = 0 }\n"
                    "function T.listener:onEvent(e) self.seen = self.seen + 1 end\n"
                    "T.a:AddListener('InputEvent.Mouse.LeftDown', 'onEvent', T.listener)"));
    ph::Pointer<gf::GameObject> a(Object("a"));
    Send("a", "down");
    EXPECT_EQ(Text("T.listener.seen"), "1");
    EXPECT_EQ(Log(), "down:a");
    EXPECT_TRUE(a->hasEventListener("InputEvent.Mouse.LeftDown"));

    ASSERT_TRUE(Run("stack:Clear() T.room = nil collectgarbage()"));
    room = nullptr;
    for (int i = 0; i < 3; ++i)
        Frames(1, 0.0f);
    EXPECT_EQ(a->GetScreen(), nullptr);
    EXPECT_FALSE(a->hasEventListener("InputEvent.Mouse.LeftDown"));
    wf::InputEvent event;
    test::LogCapture capture;
    EXPECT_TRUE(a->MouseDown(&event));
    EXPECT_TRUE(a->MouseUp(&event));
    a->Destroy();
    EXPECT_TRUE(a->IsDead());
    EXPECT_EQ(Text("T.listener.seen"), "1");
}

TEST_F(GameScreenTest, RandomPicksOfObjects)
{
    // Without objects: nothing, not a division by zero.
    EXPECT_EQ(Text("T.room:GetRandomObject(vector_string())"), "nil");
    EXPECT_EQ(Text("#T.room:GetRandomObjects(3, vector_string())"), "0");
    EXPECT_EQ(Text("#T.room:GetRandomObjectsIndices(3, vector_string())"), "0");

    ASSERT_TRUE(Run("T.room:Make('apple') T.room:Make('pear')"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Text("(function() local t = T.room:GetRandomObjects(3, vector_string()) "
                       "local n = {} for _, o in ipairs(t) do n[#n + 1] = o:GetName() end "
                       "table.sort(n) return table.concat(n, ',') end)()"),
                  "apple,pear");

    ASSERT_TRUE(Run("T.room:Make('plum') T.room:Make('fig') T.room:Make('lime')"));
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(Run("T.t = T.room:GetRandomObjects(3, vector_string())"));
        std::set<std::string> names;
        for (int k = 1; k <= 3; ++k)
            names.insert(Text("T.t[" + std::to_string(k) + "]:GetName()"));
        EXPECT_EQ(names.size(), 3u);
        EXPECT_EQ(Text("#T.t"), "3");
    }
    // Excludes are substrings of names; ids come from the index picker.
    ASSERT_TRUE(Run("T.ex = vector_string() T.ex:push_back('p')"));
    EXPECT_EQ(Text("#T.room:GetRandomObjects(5, T.ex)"), "2"); // fig, lime
    ASSERT_TRUE(Run("T.ids = T.room:GetRandomObjectsIndices(5, T.ex)"));
    EXPECT_EQ(Text("#T.ids"), "2");
    EXPECT_EQ(Text("T.ids[1] + T.ids[2]"), "7"); // fig 3, lime 4
    // An exclude every name holds still gives an object, after three tries.
    ASSERT_TRUE(Run("T.all = vector_string() T.all:push_back('')"));
    EXPECT_NE(Text("T.room:GetRandomObject(T.all)"), "nil");
}

TEST_F(GameScreenTest, TheObjectsRootKeepsObjectsWhereTheyAreSeen)
{
    ASSERT_TRUE(Run("T.a = T.room:Make('a', 300, 250)\n"
                    "T.r = CreateSprite() T.r:SetXY(100, 50) T.r:SetScale(2)\n"
                    "T.room:SetObjectsRoot(T.r)\n"
                    "T.b = T.room:Make('b', 10, 10)"));
    gf::GameObject* a = Object("a");
    EXPECT_EQ(a->Parent(), room->GetObjectsRoot());
    EXPECT_EQ(a->GetX(), 200.0f);
    EXPECT_EQ(a->GetY(), 200.0f);
    EXPECT_EQ(a->GetScaleX(), 0.5f);
    // New objects go under the root as they are.
    EXPECT_EQ(Object("b")->Parent(), room->GetObjectsRoot());
    EXPECT_EQ(Object("b")->GetX(), 10.0f);

    // The same root again changes nothing; a new one takes every object and
    // the old one is destroyed.
    ASSERT_TRUE(Run("T.room:SetObjectsRoot(T.r)"));
    EXPECT_EQ(a->GetX(), 200.0f);
    ph::Pointer<wf::Element> old(room->GetObjectsRoot());
    ASSERT_TRUE(Run("T.r2 = CreateSprite() T.room:SetObjectsRoot(T.r2)"));
    EXPECT_TRUE(old->IsDead());
    EXPECT_EQ(a->Parent(), room->GetObjectsRoot());
    EXPECT_EQ(Object("b")->Parent(), room->GetObjectsRoot());
    test::LogCapture capture;
    ASSERT_TRUE(Run("T.room:SetObjectsRoot(nil)"));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(a->Parent(), room->GetObjectsRoot());
}

TEST_F(GameScreenTest, AReplacementTakesTheObjectsPlace)
{
    ASSERT_TRUE(Run("T.a = T.room:Make('a', 40, 60) T.a:SetZ(7) T.a:SetHotSpot(4, 6)\n"
                    "T.child = CreateSprite() T.child:SetXY(10, 10) T.a:Add(T.child)\n"
                    "T.r = CreateSprite() T.a:ReplaceBy(T.r)"));
    EXPECT_EQ(Text("T.r:GetX() .. ',' .. T.r:GetY() .. ',' .. T.r:GetZ()"), "40,60,7");
    EXPECT_EQ(Text("T.r.center.x .. ',' .. T.r.center.y"), "4,6");
    EXPECT_EQ(Text("T.r:Parent():GetName()"), "room");
    EXPECT_EQ(Text("T.a:Parent()"), "nil");
    // The child moves by the replacement's position minus its hot spot.
    EXPECT_EQ(Text("T.child:Parent() ~= nil and T.child:GetX() .. ',' .. T.child:GetY()"), "-26,-44");
}

TEST_F(GameScreenTest, NearlyTransparentObjectsCannotBeHit)
{
    ASSERT_TRUE(Run("T.a = T.room:Make('a', 100, 100)"));
    gf::GameObject* a = Object("a");
    a->UpdateTransform(1);
    const struct {
        float opacity;
        bool hit;
    } cases[] = {{1.0f, true}, {0.5f, true}, {0.2f, true}, {0.19f, false}, {0.1f, false}};
    for (const auto& c : cases) {
        a->SetOpacity(c.opacity);
        EXPECT_EQ(a->HitTest(100, 100), c.hit) << c.opacity;
        EXPECT_FALSE(a->HitTest(200, 100)) << c.opacity;
    }
    a->SetOpacity(1.0f);
    EXPECT_EQ(Text("T.a:testPoint(Point(100, 100))"), "true");
    EXPECT_EQ(Text("T.a:GetBounds().width .. 'x' .. T.a:GetBounds().height"), "32x16");
}

TEST_F(GameScreenTest, ParticleSystemsFollowTheirObject)
{
    particletest::ParticleFiles files;
    luabind::globals(test::State())["T"]["file"] =
        files.Write("p.particle", particletest::StillParticles(100, -1.0f, 1.0f));
    luabind::globals(test::State())["T"]["sprite"] = files.sprite.Get();
    ASSERT_TRUE(Run("T.a = T.room:Make('a', 100, 100)"));
    // Already placed: the systems must find the hot spot without a move.
    Object("a")->UpdateTransform(1);
    ASSERT_TRUE(Run("T.still = T.a:AddParticleSystem(T.file, T.sprite, false)\n"
                    "T.spread = T.a:AddParticleSystem(T.file, 'no such texture', true)\n"
                    "T.none = T.a:AddParticleSystem(T.file, nil, true)"));
    gf::GameObject* a = Object("a");
    ASSERT_EQ(a->GetParticleSystemCount(), 2);
    EXPECT_EQ(Text("T.none"), "nil");
    EXPECT_EQ(Text("T.a:GetParticleSystemByIndex(2)"), "nil");
    wf::ParticleSystem* still = a->GetParticleSystemByIndex(0);
    wf::ParticleSystem* spread = a->GetParticleSystemByIndex(1);
    EXPECT_TRUE(still->IsFired());
    EXPECT_EQ(still->Parent(), a);
    EXPECT_EQ(still->GetEmitter().GetLocation().x, 100.0f);
    EXPECT_EQ(spread->GetEmiterRect().width, 4.0f);

    // At the next transform update: on the hot spot, the spread one on an
    // ellipse the size of the sprite.
    a->UpdateTransform(2);
    EXPECT_EQ(still->GetX(), 16.0f);
    EXPECT_EQ(still->GetY(), 8.0f);
    EXPECT_EQ(still->GetEmiterRect().width, 0.0f);
    const ph::Rect_t<float> rect = spread->GetEmiterRect();
    EXPECT_EQ(rect.x, -16.0f);
    EXPECT_EQ(rect.y, -8.0f);
    EXPECT_EQ(rect.width, 32.0f);
    EXPECT_TRUE(spread->IsEllipse());
    // Drawn, the emitter stands at the object's position on the screen.
    a->Render(3);
    EXPECT_EQ(still->GetEmitter().GetLocation().x, 100.0f);
    EXPECT_EQ(still->GetEmitter().GetLocation().y, 100.0f);
    ASSERT_TRUE(Run("T.a:Destroy() T.still = nil T.spread = nil"));
    root->RemoveAllChildren();
}

TEST_F(GameScreenTest, TheTaskAndTheGameScreenQuery)
{
    ASSERT_TRUE(Run("T.room:SetTask(Task('find the key')) collectgarbage()"));
    EXPECT_EQ(Text("T.room:GetTask():GetName()"), "find the key");
    EXPECT_FALSE(Run("T.room:SetTask(T.room)"));
    ASSERT_TRUE(Run("T.room:SetTask(nil)"));
    EXPECT_EQ(Text("T.room:GetTask()"), "nil");

    // A game screen is one even where the script says no screen is.
    ASSERT_TRUE(Run("function isGameScreen(screen) return false end\n"
                    "class 'Plain' (Screen) function Plain:__init() Screen.__init(self, 'plain') end\n"
                    "stack:Push(Plain())"));
    ASSERT_EQ(stack->GetCount(), 2u);
    EXPECT_EQ(stack->FindGameScreen(), room);
}

} // namespace

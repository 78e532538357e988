// Particle systems from scripts: the factory, its refusal of a missing
// sprite, and the methods with their checks on numbers.
#include "framework/media/ParticleEmitter.h"
#include "framework/media/ParticleSystem.h"
#include "framework/script/ParticleSystemBindings.h"

#include "tests/framework/LuaSceneSupport.h"
#include "tests/framework/ParticleFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace particletest;
using luascene::LuaScene;

// The script's global table T carries the shared inputs: T.sprite is the fixture's sprite, and
// T.file is a definition that emits 100 particles a second without end, each living 5 seconds.
// Each test then creates systems from Lua and reads them back through System.
class ParticleSystemBindingsTest : public LuaScene {
protected:
    void SetUp() override
    {
        LuaScene::SetUp();
        // The static makes registration happen only in the first SetUp of the process. Later tests
        // reuse the stored result and still assert it.
        static const bool registered = RegisterParticleSystemBindings(test::State());
        ASSERT_TRUE(registered);
        lua_State* L = test::State();
        luabind::globals(L)["T"]["sprite"] = files.sprite.Get();
        luabind::globals(L)["T"]["file"] = files.Write("sparks.particle", StillParticles(100, -1.0f, 5.0f));
    }

    wf::ParticleSystem* System(const char* field)
    {
        // Reads T[field] from the Lua globals and casts it back to the C++ system that the script
        // stored there.
        return luabind::object_cast<wf::ParticleSystem*>(luabind::globals(test::State())["T"][field]);
    }

    ParticleFiles files;
};

TEST_F(ParticleSystemBindingsTest, CreatedSystemsLiveInTheSceneOrGoWithTheirPool)
{
    ASSERT_TRUE(Run("T.p = CreateParticleSystem(T.file, T.sprite) root:Add(T.p)"));
    wf::ParticleSystem* system = System("p");
    ASSERT_NE(system, nullptr);
    // Once added to root, the system's reference count is 1.
    EXPECT_EQ(system->GetRefCount(), 1);
    EXPECT_EQ(Text("T.p:GetParticleSprite() ~= nil"), "true");
    EXPECT_EQ(Text("T.p.x"), "0"); // an Element
    // The first of these three frames only fires the system. At 100 a second, the two later frames
    // of 0.1 s leave particles behind.
    Frames(3, 0.1f);
    EXPECT_GT(system->GetEmitter().GetParticleCount(), 0);

    // Not kept: gone when the pool drains, with its sprite reference.
    ASSERT_TRUE(Run("CreateParticleSystem(T.file, T.sprite)"));
    // The count of 2 is the fixture's own pointer plus the kept system T.p. The unkept system
    // holds no reference to the sprite any more.
    EXPECT_EQ(files.sprite->GetRefCount(), 2);
}

TEST_F(ParticleSystemBindingsTest, WithoutASpriteThereIsNoSystem)
{
    testfiles::LogCapture log;
    // A nil sprite is not a script error: the factory returns nil and logs one line containing "no
    // sprite". A wrong type or a missing argument instead makes Run return false.
    ASSERT_TRUE(Run("T.p = CreateParticleSystem(T.file, nil)"));
    EXPECT_EQ(Text("T.p"), "nil");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no sprite"), std::string::npos);
    // Something that is no sprite is a script error.
    EXPECT_FALSE(Run("CreateParticleSystem(T.file, root)"));
    EXPECT_FALSE(Run("CreateParticleSystem(T.file)"));
}

TEST_F(ParticleSystemBindingsTest, MethodsAndTheirNumbers)
{
    // Before any SetEmiterRect call, the rectangle has zero size. The last argument of
    // SetEmiterRect selects an ellipse. Stop followed by Fire leaves the system fired and
    // unpaused. Because the definition's lifetime is -1, the emitter's age is kEndless.
    ASSERT_TRUE(Run("T.p = CreateParticleSystem(T.file, T.sprite) root:Add(T.p)\n"
                    "T.none = T.p:GetEmiterRect()\n"
                    "T.p:SetEmiterRect(1, 2, 30, 40, true)\n"
                    "T.r = T.p:GetEmiterRect()\n"
                    "T.p:Stop() T.p:Fire()\n"
                    "T.p:MoveTo(15, 25)"));
    wf::ParticleSystem* system = System("p");
    ASSERT_NE(system, nullptr);
    // On the Lua side, the rectangle is read back as minX and minY plus a size point.
    EXPECT_EQ(Number("T.none.size.x"), 0);
    EXPECT_EQ(Number("T.r.minX"), 1);
    EXPECT_EQ(Number("T.r.minY"), 2);
    EXPECT_EQ(Number("T.r.size.x"), 30);
    EXPECT_EQ(Number("T.r.size.y"), 40);
    EXPECT_TRUE(system->IsEllipse());
    EXPECT_TRUE(system->IsFired());
    EXPECT_FALSE(system->IsPaused());
    EXPECT_EQ(system->GetEmitter().GetAge(), wf::ParticleEmitter::kEndless);
    EXPECT_EQ(system->GetEmitter().GetLocation().x, 15.0f);

    // Scripts make rectangles only from others.
    ASSERT_TRUE(Run("T.r.origin = Point(5, 6) T.p:SetEmiterRect(T.r, false)"));
    // Only the origin of the copy in T.r changed, so the height stays 40. Passing false switches
    // back to a rectangle.
    EXPECT_EQ(system->GetEmiterRect().x, 5.0f);
    EXPECT_EQ(system->GetEmiterRect().height, 40.0f);
    EXPECT_FALSE(system->IsEllipse());

    // Numbers that are not finite are refused and change nothing.
    for (const char* call : {"T.p:MoveTo(0/0, 1)", "T.p:MoveTo(1, math.huge)",
                             "T.p:SetEmiterRect(0, 0, 0/0, 1, false)",
                             "T.r.origin = Point(-math.huge, 0) T.p:SetEmiterRect(T.r, true)"}) {
        // Each refused call makes Run fail. The checks after the loop show that the location and
        // the rectangle kept their earlier values.
        EXPECT_FALSE(Run(call)) << call;
    }
    EXPECT_EQ(system->GetEmitter().GetLocation().x, 15.0f);
    EXPECT_EQ(system->GetEmiterRect().x, 5.0f);
    EXPECT_EQ(system->GetEmiterRect().width, 30.0f);
}

} // namespace

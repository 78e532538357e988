// Particle systems in the scene: firing, freezing while hidden, removal once
// finished, the emission area, the emitter following the element, and the
// particles' colours on the real device.
#include "framework/media/ParticleEmitter.h"
#include "framework/media/ParticleSystem.h"

#include "DrawingTestSupport.h"
#include "SceneTestSupport.h"
#include "tests/framework/ParticleFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace particletest;
using scenetest::Make;
using wf::ParticleEmitter;
using wf::ParticleSystem;

class ParticleSystemTest : public ::testing::Test {
protected:
    void TearDown() override { root->RemoveAllChildren(); }

    ph::Pointer<ParticleSystem> AddSystem(const DefinitionBytes& definition)
    {
        auto system = Make<ParticleSystem>(files.Write("system.particle", definition), files.sprite.Get());
        root->Add(system.Get());
        return system;
    }

    bool InRoot(ParticleSystem* system) const
    {
        for (unsigned i = 0; i < root->GetChildCount(); ++i)
            if (root->GetChildAt(i) == system)
                return true;
        return false;
    }

    void Frame(float dt)
    {
        ph::AutoreleasePool pool;
        root->update(dt);
    }

    ParticleFiles files;
    ph::Pointer<wf::Element> root = Make<wf::Element>();
};

TEST_F(ParticleSystemTest, FiresOnItsFirstUpdateAndIsRemovedOnceEmpty)
{
    ph::Pointer<ParticleSystem> system = AddSystem(StillParticles(100, 0.5f, 0.3f));
    EXPECT_EQ(system->GetEmitter().GetAge(), ParticleEmitter::kStopped);
    EXPECT_EQ(files.sprite->GetRefCount(), 2);
    system->Stop();
    // Paused, the system is not updated at all, so it does not fire.
    Frame(0.125f);
    EXPECT_FALSE(system->IsFired());
    // Fire unpauses.
    system->Fire();
    EXPECT_FALSE(system->IsPaused());
    EXPECT_EQ(system->GetEmitter().GetAge(), 0.0f);

    // The first update of a new system only fires it.
    ph::Pointer<ParticleSystem> fresh = AddSystem(StillParticles(100, 0.5f, 0.3f));
    Frame(0.125f);
    EXPECT_TRUE(fresh->IsFired());
    EXPECT_EQ(fresh->GetEmitter().GetAge(), 0.0f);
    EXPECT_EQ(fresh->GetEmitter().GetParticleCount(), 0);
    EXPECT_EQ(system->GetEmitter().GetAge(), 0.125f);

    // Emission ends at 0.5 s; the particles live 0.3 s more.
    int frames = 1;
    while (InRoot(fresh.Get()) && frames < 100) {
        Frame(0.125f);
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(fresh->GetEmitter().GetParticleCount(), 0);

    // An endless one never ends by itself.
    ph::Pointer<ParticleSystem> endless = AddSystem(StillParticles(10, -1.0f, 0.1f));
    for (int i = 0; i < 50; ++i)
        Frame(0.125f);
    EXPECT_TRUE(InRoot(endless.Get()));
    EXPECT_EQ(endless->GetEmitter().GetAge(), ParticleEmitter::kEndless);

    // Destroying a system lets go of its sprite.
    root->RemoveAllChildren();
    system.Reset();
    fresh.Reset();
    endless.Reset();
    Frame(0.0f);
    EXPECT_EQ(files.sprite->GetRefCount(), 1);
}

TEST_F(ParticleSystemTest, AHiddenSystemIsFrozenAndStays)
{
    ph::Pointer<ParticleSystem> system = AddSystem(StillParticles(100, 0.25f, 10.0f));
    Frame(0.125f);
    Frame(0.125f);
    const int count = system->GetEmitter().GetParticleCount();
    ASSERT_GT(count, 0);
    system->Hide();
    for (int i = 0; i < 200; ++i)
        Frame(0.125f);
    EXPECT_EQ(system->GetEmitter().GetParticleCount(), count);
    EXPECT_EQ(system->GetEmitter().GetParticle(0).age, 0.0f);
    EXPECT_EQ(system->GetEmitter().GetAge(), 0.125f);
    EXPECT_TRUE(InRoot(system.Get()));

    // A system whose definition cannot be read fires, stops at once and
    // goes, having emitted nothing.
    testfiles::LogCapture log;
    ph::Pointer<ParticleSystem> broken =
        Make<ParticleSystem>(files.Write("broken.particle", std::string(100, '\0')), files.sprite.Get());
    root->Add(broken.Get());
    Frame(0.125f);
    Frame(0.125f);
    EXPECT_FALSE(InRoot(broken.Get()));
    EXPECT_EQ(broken->GetEmitter().GetParticleCount(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ParticleSystemTest, EmissionPointsLieOnTheRectangleOrEllipse)
{
    ph::Pointer<ParticleSystem> system = AddSystem(StillParticles(0, -1.0f, 1.0f));
    EXPECT_EQ(system->GetEmiterRect().width, 0.0f);
    system->SetEmiterRect(0.0f, 0.0f, 100.0f, 50.0f, false);
    EXPECT_EQ(system->GetEmiterRect().height, 50.0f);
    Frame(0.0f);
    std::set<float> xs, ys;
    for (int i = 0; i < 2000; ++i) {
        Frame(0.01f);
        // Relative to the element's origin.
        const float x = -system->GetSpawnOffset().x;
        const float y = -system->GetSpawnOffset().y;
        ASSERT_GE(x, 1.0f);
        ASSERT_LE(x, 100.0f);
        ASSERT_GE(y, 0.5f);
        ASSERT_LE(y, 50.0f);
        EXPECT_NEAR(x, std::round(x), 1e-4);
        EXPECT_NEAR(y * 2.0f, std::round(y * 2.0f), 1e-4);
        xs.insert(x);
        ys.insert(y);
    }
    EXPECT_GT(xs.size(), 50u);
    EXPECT_GT(ys.size(), 50u);

    // On the ellipse inside (10, 20, 40, 60): centre (30, 50), radii 20, 30.
    system->SetEmiterRect(ph::Rect_t<float>(10.0f, 20.0f, 40.0f, 60.0f), true);
    EXPECT_TRUE(system->IsEllipse());
    for (int i = 0; i < 200; ++i) {
        Frame(0.01f);
        const float dx = (-system->GetSpawnOffset().x - 30.0f) / 20.0f;
        const float dy = (-system->GetSpawnOffset().y - 50.0f) / 30.0f;
        ASSERT_NEAR(dx * dx + dy * dy, 1.0f, 1e-4);
    }
}

TEST_F(ParticleSystemTest, TheEmitterFollowsTheElementOnDrawing)
{
    ph::Pointer<ParticleSystem> system = AddSystem(StillParticles(1000, -1.0f, 10.0f));
    system->SetXY(100.0f, 80.0f);
    system->SetScale(2.0f);
    Frame(0.0f);
    system->Render(1);
    EXPECT_EQ(system->GetEmitter().GetLocation().x, 200.0f);
    EXPECT_EQ(system->GetEmitter().GetLocation().y, 160.0f);
    // The first draw came from (0, 0): the next particles would be spread
    // along that step. Drawn again, the emitter stands still.
    EXPECT_EQ(system->GetEmitter().GetPreviousLocation().x, 0.0f);
    system->Render(2);
    Frame(0.01f);
    ASSERT_EQ(system->GetEmitter().GetParticleCount(), 10);
    // Sizes are the definition's, not scaled by the element.
    EXPECT_EQ(system->GetEmitter().GetParticle(0).size, 1.0f);
    EXPECT_NEAR(system->GetEmitter().GetParticle(0).x, 200.0f, 2.0f);

    // MoveTo shifts the particles; the next draw puts the emitter back.
    const float before = system->GetEmitter().GetParticle(3).x;
    system->MoveTo(250.0f, 160.0f);
    EXPECT_EQ(system->GetEmitter().GetParticle(3).x, before + 50.0f);
    EXPECT_EQ(system->GetEmitter().GetLocation().x, 250.0f);
    system->Render(3);
    EXPECT_EQ(system->GetEmitter().GetLocation().x, 200.0f);
}

class ParticleDrawingTest : public DrawingFixture {
protected:
    void TearDown() override
    {
        system.Reset();
        sprite.Reset();
        files.sprite.Reset();
        files.texture.Reset();
        DrawingFixture::TearDown();
    }

    // One particle of a white 8 x 8 sprite near (100, 100), its colour from
    // the definition, the sprite's own colour `spriteColor`.
    void ShowOneParticle(float startRed, float alpha, uint32_t spriteColor)
    {
        ph::Pointer<pr::Texture> texture = MakeTexture(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
        sprite = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        sprite->SetVertexColors(spriteColor);
        DefinitionBytes d = StillParticles(100, -1.0f, 10.0f);
        d.Float(kColorStart, startRed).Float(kColorEnd, startRed);
        d.Float(kColorStart + 4, 0.0f).Float(kColorEnd + 4, 0.0f);
        d.Float(kColorStart + 12, alpha).Float(kColorEnd + 12, alpha);
        system = Make<ParticleSystem>(files.Write("one.particle", d), sprite.Get());
        system->SetXY(100.0f, 100.0f);
        system->update(0.0f);      // fires
        system->Render(++stamp);   // places the emitter
        system->Render(++stamp);   // and keeps it there
        system->update(0.01f);     // one particle, within 2 pixels of (100, 100)
        ASSERT_EQ(system->GetEmitter().GetParticleCount(), 1);
    }

    void Draw()
    {
        Frame([&] { system->Render(++stamp); });
    }

    ParticleFiles files;
    ph::Pointer<pr::Animation> sprite;
    ph::Pointer<ParticleSystem> system;
    int stamp = 0;
};

TEST_F(ParticleDrawingTest, ParticleColoursAndTheElementsOpacity)
{
    // Red and blue at full alpha; half opacity halves the alpha.
    ShowOneParticle(1.0f, 1.0f, 0xFFFFFFFF);
    Draw();
    EXPECT_TRUE(Near(At(100, 100), 0xFF00FF)) << std::hex << At(100, 100);
    system->SetOpacity(0.5f);
    Draw();
    EXPECT_TRUE(Near(At(100, 100), 0x7F007F)) << std::hex << At(100, 100);
    // The sprite's own colour is back after the draw.
    EXPECT_EQ(sprite->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(At(120, 100), 0u);
}

TEST_F(ParticleDrawingTest, ANegativeStartRedKeepsTheSpritesColour)
{
    // Green sprite, particle alpha 0.5: the opacity of the element is not
    // applied in this mode.
    ShowOneParticle(-1.0f, 0.5f, 0xFF00FF00);
    system->SetOpacity(0.5f);
    Draw();
    EXPECT_TRUE(Near(At(100, 100), 0x007F00)) << std::hex << At(100, 100);
    EXPECT_EQ(sprite->GetColor(), 0xFF00FF00u);
}

} // namespace

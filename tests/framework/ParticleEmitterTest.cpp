// Particle definitions read from files, and the emitter's simulation:
// emission rate and residue, the particle limit, lifetime, movement and
// colour packing.
#include "framework/media/ParticleDefinition.h"
#include "framework/media/ParticleEmitter.h"

#include "tests/framework/ParticleFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace particletest;
using wf::ParticleEmitter;

class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleFiles files;
};

TEST_F(ParticleEmitterTest, EveryFieldIsReadAtItsOffset)
{
    // A distinct value per field; the placeholder at 0 and the reserved bytes
    // hold noise that must not matter.
    DefinitionBytes d;
    d.Bits(0, 0xDEADBEEF).Int(4, -7).Byte(28, 2).Byte(29, 0xFF).Byte(30, 0xFF).Byte(31, 0xFF);
    for (size_t offset = 8; offset < 128; offset += 4) {
        if (offset != 28)
            d.Float(offset, static_cast<float>(offset) + 0.5f);
    }
    // Bytes after the first 128 are ignored, whatever they hold.
    const std::string path = files.Write("all.particle", d.bytes + std::string(16, '\xFF'));

    ParticleEmitter emitter(path, files.sprite.Get());
    ASSERT_TRUE(emitter.HasDefinition());
    const wf::ParticleDefinition& def = emitter.GetDefinition();
    EXPECT_EQ(def.sprite, files.sprite.Get());
    EXPECT_EQ(def.emission, -7);
    EXPECT_TRUE(def.relative);
    const struct {
        size_t offset;
        float value;
    } expected[] = {
        {8, def.lifetime},          {12, def.particleLifeMin},    {16, def.particleLifeMax},
        {20, def.direction},        {24, def.spread},             {32, def.speedMin},
        {36, def.speedMax},         {40, def.gravityMin},         {44, def.gravityMax},
        {48, def.radialAccelMin},   {52, def.radialAccelMax},     {56, def.tangentialAccelMin},
        {60, def.tangentialAccelMax}, {64, def.sizeStart},        {68, def.sizeEnd},
        {72, def.sizeVariation},    {76, def.spinStart},          {80, def.spinEnd},
        {84, def.spinVariation},    {88, def.colorStart.r},       {92, def.colorStart.g},
        {96, def.colorStart.b},     {100, def.colorStart.a},      {104, def.colorEnd.r},
        {108, def.colorEnd.g},      {112, def.colorEnd.b},        {116, def.colorEnd.a},
        {120, def.colorVariation},  {124, def.alphaVariation},
    };
    for (const auto& field : expected)
        EXPECT_EQ(field.value, static_cast<float>(field.offset) + 0.5f) << "offset " << field.offset;

    // Only byte 28 is the flag: zero there is false whatever follows.
    d.Byte(28, 0);
    ParticleEmitter plain(files.Write("plain.particle", d), files.sprite.Get());
    EXPECT_FALSE(plain.GetDefinition().relative);
}

TEST_F(ParticleEmitterTest, UnreadableDefinitionsLeaveAnEmptyEmitterThatEmitsNothing)
{
    const DefinitionBytes good = StillParticles(1000, -1.0f, 5.0f);
    DefinitionBytes notANumber = good;
    notANumber.Float(kSpeedMax, std::numeric_limits<float>::quiet_NaN());
    DefinitionBytes infinite = good;
    infinite.Float(kColorEnd + 12, -std::numeric_limits<float>::infinity());
    const struct {
        const char* name;
        std::string path;
        const char* logged;
    } cases[] = {
        {"short", files.Write("short.particle", good.bytes.substr(0, 127)), "shorter than 128 bytes"},
        {"empty", files.Write("empty.particle", std::string()), "shorter than 128 bytes"},
        {"nan", files.Write("nan.particle", notANumber), "not finite"},
        {"infinite", files.Write("inf.particle", infinite), "not finite"},
        {"missing", files.folder / "missing.particle", "not found"},
        {"folder", files.folder.path(), "not found"},
        {"no name", "", "not found"},
    };
    for (const auto& c : cases) {
        testfiles::LogCapture log;
        ParticleEmitter emitter(c.path, files.sprite.Get());
        EXPECT_FALSE(emitter.HasDefinition()) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << c.name << ": " << log.lines()[0];
        EXPECT_EQ(emitter.GetDefinition().emission, 0) << c.name;
        EXPECT_EQ(emitter.GetAge(), ParticleEmitter::kStopped) << c.name;
        EXPECT_EQ(emitter.GetResidue(), 0.0f) << c.name;
        EXPECT_EQ(emitter.GetParticleCount(), 0) << c.name;
        // Started anyway, it still emits nothing.
        emitter.SetAge(0.0f);
        for (int i = 0; i < 10; ++i)
            emitter.Update(0.1f);
        EXPECT_EQ(emitter.GetParticleCount(), 0) << c.name;
    }
}

TEST_F(ParticleEmitterTest, EmissionCarriesFractionsAndStopsAtTheLimit)
{
    ParticleEmitter steady(files.Write("steady.particle", StillParticles(30, -1.0f, 100.0f)), nullptr);
    steady.SetAge(ParticleEmitter::kEndless);
    // 0.3, 0.6, 0.9 carried, then one particle.
    for (int frame = 0; frame < 3; ++frame) {
        steady.Update(0.01f);
        EXPECT_EQ(steady.GetParticleCount(), 0) << frame;
    }
    steady.Update(0.01f);
    EXPECT_EQ(steady.GetParticleCount(), 1);
    EXPECT_NEAR(steady.GetResidue(), 0.2f, 1e-5);
    for (int frame = 0; frame < 96; ++frame)
        steady.Update(0.01f);
    EXPECT_NEAR(steady.GetParticleCount(), 30, 1);
    // An endless emitter keeps its age.
    EXPECT_EQ(steady.GetAge(), ParticleEmitter::kEndless);

    ParticleEmitter flood(files.Write("flood.particle", StillParticles(100000, -1.0f, 100.0f)), nullptr);
    flood.SetAge(ParticleEmitter::kEndless);
    flood.Update(0.02f);
    EXPECT_EQ(flood.GetParticleCount(), ParticleEmitter::kMaxParticles);
    EXPECT_GE(flood.GetResidue(), 0.0f);
    EXPECT_LT(flood.GetResidue(), 1.0f);
    flood.Update(0.02f);
    EXPECT_EQ(flood.GetParticleCount(), ParticleEmitter::kMaxParticles);

    // Time steps no rate can turn into a count: nothing is emitted, the
    // residue stays a number.
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                     -std::numeric_limits<float>::infinity()}) {
        ParticleEmitter odd(files.Write("odd.particle", StillParticles(30, -1.0f, 100.0f)), nullptr);
        odd.SetAge(ParticleEmitter::kEndless);
        odd.Update(dt);
        EXPECT_LE(odd.GetParticleCount(), ParticleEmitter::kMaxParticles) << dt;
        EXPECT_TRUE(std::isfinite(odd.GetResidue())) << dt;
    }
}

TEST_F(ParticleEmitterTest, ATimedEmissionStopsAndItsParticlesDie)
{
    // Steps of 0.125 s add up exactly.
    ParticleEmitter emitter(files.Write("timed.particle", StillParticles(100, 0.5f, 0.3f)), nullptr);
    emitter.SetAge(0.0f);
    for (int frame = 0; frame < 3; ++frame) {
        emitter.Update(0.125f);
        EXPECT_EQ(emitter.GetAge(), 0.125f * (frame + 1));
    }
    const int emitted = emitter.GetParticleCount();
    EXPECT_GT(emitted, 0);
    // The age reaches the lifetime: stopped before emitting in this frame.
    emitter.Update(0.125f);
    EXPECT_EQ(emitter.GetAge(), ParticleEmitter::kStopped);
    EXPECT_LE(emitter.GetParticleCount(), emitted);
    // The last ones, born at the third step, die 0.3 s later.
    emitter.Update(0.125f);
    EXPECT_GT(emitter.GetParticleCount(), 0);
    emitter.Update(0.125f);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}

TEST_F(ParticleEmitterTest, ParticlesMoveAndFollowAMove)
{
    // Falling: speed 0, gravity 100 downward; emitted within 2 pixels of the
    // emitter.
    DefinitionBytes d = StillParticles(100, -1.0f, 10.0f);
    d.Float(kGravityMin, 100.0f).Float(kGravityMax, 100.0f);
    ParticleEmitter emitter(files.Write("fall.particle", d), nullptr);
    emitter.MoveTo(50.0f, 60.0f, false);
    emitter.SetAge(ParticleEmitter::kEndless);
    emitter.Update(0.01f);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    const wf::Particle first = emitter.GetParticle(0);
    EXPECT_NEAR(first.x, 50.0f, 2.0f);
    EXPECT_NEAR(first.y, 60.0f, 2.0f);
    emitter.SetAge(ParticleEmitter::kStopped);
    emitter.Update(0.1f);
    const wf::Particle fallen = emitter.GetParticle(0);
    EXPECT_FLOAT_EQ(fallen.x, first.x);
    EXPECT_NEAR(fallen.y, first.y + 0.1f * 0.1f * 100.0f, 1e-4); // velocity first, then place
    EXPECT_FLOAT_EQ(fallen.velocityY, 10.0f);

    // A move with the particles shifts them by the move.
    emitter.MoveTo(150.0f, 80.0f, true);
    EXPECT_FLOAT_EQ(emitter.GetParticle(0).x, fallen.x + 100.0f);
    EXPECT_EQ(emitter.GetLocation().x, 150.0f);
    EXPECT_EQ(emitter.GetPreviousLocation().y, 80.0f);
    // Without them, a stopped emitter jumps: the previous location goes along.
    emitter.MoveTo(0.0f, 0.0f, false);
    EXPECT_EQ(emitter.GetPreviousLocation().x, 0.0f);
    // A running one remembers where it was, to spread the next particles.
    emitter.SetAge(ParticleEmitter::kEndless);
    emitter.MoveTo(10.0f, 0.0f, false);
    EXPECT_EQ(emitter.GetPreviousLocation().x, 0.0f);
    EXPECT_EQ(emitter.GetLocation().x, 10.0f);
    // Coordinates that are no numbers are refused.
    emitter.MoveTo(std::nanf(""), 5.0f, true);
    emitter.MoveTo(5.0f, std::numeric_limits<float>::infinity(), false);
    EXPECT_EQ(emitter.GetLocation().x, 10.0f);
    EXPECT_EQ(emitter.GetLocation().y, 0.0f);
}

TEST_F(ParticleEmitterTest, ColoursArePackedWithClampedChannels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float r, g, b, a;
        uint32_t packed;
    } cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00u},
        {0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699u},
        {2.0f, -1.0f, 1.5f, 0.5f, 0x7FFF00FFu},
        {nan, inf, -inf, nan, 0x0000FF00u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParticleEmitter::PackColor(c.r, c.g, c.b, c.a), c.packed)
            << c.r << " " << c.g << " " << c.b << " " << c.a;
}

} // namespace

namespace {

// The committed definition of the demo's sparks (tools/particlegen): a timed
// burst that ends by itself.
TEST(DemoParticleData, TheSparksAreATimedBurst)
{
    ParticleEmitter sparks(std::string(VELLMOOR_SOURCE_DIR) + "/data/particles/sparks.particle", nullptr);
    ASSERT_TRUE(sparks.HasDefinition());
    EXPECT_GT(sparks.GetDefinition().emission, 0);
    EXPECT_GT(sparks.GetDefinition().lifetime, 0.0f);
    EXPECT_GE(sparks.GetDefinition().colorStart.r, 0.0f);
    sparks.SetAge(0.0f);
    for (int i = 0; i < 200; ++i)
        sparks.Update(0.02f);
    EXPECT_EQ(sparks.GetAge(), ParticleEmitter::kStopped);
    EXPECT_EQ(sparks.GetParticleCount(), 0);
}

} // namespace

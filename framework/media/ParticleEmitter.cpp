/*
 * Runs one particle effect. The constructor loads and decodes a definition through the engine's
 * resources. Each Update ages the emitter, then moves, recolours and retires live particles, then
 * emits new ones for the step. particles_ holds count_ live particles packed at the front, and a
 * dead one is replaced by the last, so their order changes. New particles start at random points
 * on the segment from previousX_/previousY_ to x_/y_, spreading a step's particles over the
 * distance moved. Render draws them all with the one shared sprite, changing only its vertex
 * colour.
 */
#include "framework/media/ParticleEmitter.h"

#include "foundation/Log.h"
#include "render/Animation.h"

#include <cmath>
#include <cstring>

namespace wf {
namespace {

constexpr float kHalfPi = 1.5707964f;

// 1 / |d| by the classic bit trick: one Newton step from a guessed inverse
// square root, cheaper than a square root and a division per particle.
float FastInverseLength(float squared)
{
    uint32_t bits;
    std::memcpy(&bits, &squared, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float q;
    std::memcpy(&q, &bits, sizeof q);
    // For squared 0 the result is huge but finite, so a particle exactly on the emitter gets the
    // normal (0, 0) rather than NaN.
    return q * (1.5f - q * (squared * 0.4999f * q));
}

// value x 255 as a byte: clamped, NaN as 0, truncated toward zero.
uint32_t ChannelByte(float value)
{
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint32_t>(scaled);
}

const char* ErrorText(ParticleDefinitionError error)
{
    switch (error) {
    case ParticleDefinitionError::kTooShort:
        return "shorter than 128 bytes";
    case ParticleDefinitionError::kNotFinite:
        return "a number is not finite";
    case ParticleDefinitionError::kNone:
        break;
    }
    return "";
}

} // namespace

ParticleEmitter::ParticleEmitter(const ph::string& definitionName, pr::Animation* sprite)
{
    definition_.sprite = sprite;
    // Without an engine, loaded_ stays false and the definition keeps its zero fields with the
    // given sprite.
    if (!engine_) {
        PH_LOG(ph::kLogError) << "Particle definition " << definitionName << ": no engine";
        return;
    }
    uint32_t size = 0;
    void* bytes = definitionName.empty() ? nullptr : engine_->Resource_Load(definitionName.c_str(), &size);
    if (!bytes) {
        PH_LOG(ph::kLogError) << "Particle definition not found: " << definitionName;
        return;
    }
    const ParticleDefinitionError error = DecodeParticleDefinition(bytes, size, definition_);
    engine_->Resource_Free(bytes);
    if (error != ParticleDefinitionError::kNone) {
        PH_LOG(ph::kLogError) << "Particle definition " << definitionName
                              << " is unreadable: " << ErrorText(error);
        return;
    }
    loaded_ = true;
}

float ParticleEmitter::Random(float min, float max)
{
    return engine_ ? engine_->Random_Float(min, max) : min;
}

void ParticleEmitter::Update(float dt)
{
    // With lifetime 2 and dt 0.5, the fourth update brings age_ to 2.0 and sets kStopped, so that
    // update emits nothing.
    if (age_ >= 0.0f) {
        age_ += dt;
        if (definition_.lifetime <= age_)
            age_ = kStopped;
    }

    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.lifeSpan <= p.age) {
            // The last live particle fills the slot, which is then looked at
            // again.
            p = particles_[count_ - 1];
            --count_;
            continue;
        }
        const float dx = p.x - x_;
        const float dy = p.y - y_;
        // n is the unit vector from emitter to particle; radial acceleration pushes along it,
        // tangential along (-ny, nx).
        const float q = FastInverseLength(dx * dx + dy * dy);
        const float nx = dx * q;
        const float ny = dy * q;
        p.velocityX += dt * (p.radialAccel * nx - p.tangentialAccel * ny);
        p.velocityY += dt * (p.radialAccel * ny + p.tangentialAccel * nx);
        p.velocityY += dt * p.gravity;
        p.x += dt * p.velocityX;
        p.y += dt * p.velocityY;
        p.spin += dt * p.spinDelta;
        p.size += dt * p.sizeDelta;
        p.r += dt * p.rDelta;
        p.g += dt * p.gDelta;
        p.b += dt * p.bDelta;
        p.a += dt * p.aDelta;
        ++i;
    }

    // Emitting after the move loop means new particles take no step in the update that creates
    // them.
    if (age_ != kStopped)
        Emit(dt);

    previousX_ = x_;
    previousY_ = y_;
}

void ParticleEmitter::Emit(float dt)
{
    // residue_ carries the fraction: 30 per second at dt 0.05 asks 1.5, spawns 1 and keeps 0.5, so
    // the next step asks 2.0.
    const float wanted = dt * static_cast<float>(definition_.emission) + residue_;
    // The request is converted only once known to be finite and small: a
    // NaN time step or a huge rate must not reach an integer conversion.
    int requested = 0;
    if (wanted >= static_cast<float>(kMaxParticles))
        requested = kMaxParticles;
    else if (wanted >= 1.0f)
        requested = static_cast<int>(wanted);
    residue_ = std::isfinite(wanted) ? wanted - std::trunc(wanted) : 0.0f;

    for (int i = 0; i < requested && count_ < kMaxParticles; ++i) {
        Spawn(particles_[count_]);
        ++count_;
    }
}

void ParticleEmitter::Spawn(Particle& p)
{
    const ParticleDefinition& d = definition_;
    p.age = 0.0f;
    p.lifeSpan = Random(d.particleLifeMin, d.particleLifeMax);

    const float along = Random(0.0f, 1.0f);
    // With along 0.25, previous (0, 0) and current (8, 4), the particle starts at (2, 1) before a
    // jitter of up to 2 on each axis.
    p.x = previousX_ + (x_ - previousX_) * along;
    p.y = previousY_ + (y_ - previousY_) * along;
    p.x += Random(-2.0f, 2.0f);
    p.y += Random(-2.0f, 2.0f);

    // Random(0, spread) - spread/2 covers [-spread/2, spread/2] around direction; direction 0
    // gives angle -pi/2, a velocity of (0, -speed).
    float angle = Random(0.0f, d.spread) + d.direction - kHalfPi - d.spread / 2.0f;
    if (d.relative)
        angle += std::atan2(previousY_ - y_, previousX_ - x_) + kHalfPi;
    const float speed = Random(d.speedMin, d.speedMax);
    p.velocityX = std::cos(angle) * speed;
    p.velocityY = std::sin(angle) * speed;

    p.gravity = Random(d.gravityMin, d.gravityMax);
    p.radialAccel = Random(d.radialAccelMin, d.radialAccelMax);
    p.tangentialAccel = Random(d.tangentialAccelMin, d.tangentialAccelMax);

    // Start 1, end 3, variation 0.5: size is drawn from [1, 2]; a draw of 1.5 over a 2 s life
    // gives sizeDelta 0.75, ending at 3.
    p.size = Random(d.sizeStart, d.sizeStart + (d.sizeEnd - d.sizeStart) * d.sizeVariation);
    p.sizeDelta = (d.sizeEnd - p.size) / p.lifeSpan;
    p.spin = Random(d.spinStart, d.spinStart + (d.spinEnd - d.spinStart) * d.spinVariation);
    p.spinDelta = (d.spinEnd - p.spin) / p.lifeSpan;

    const ParticleColor& from = d.colorStart;
    const ParticleColor& to = d.colorEnd;
    p.r = Random(from.r, from.r + (to.r - from.r) * d.colorVariation);
    p.g = Random(from.g, from.g + (to.g - from.g) * d.colorVariation);
    p.b = Random(from.b, from.b + (to.b - from.b) * d.colorVariation);
    p.a = Random(from.a, from.a + (to.a - from.a) * d.alphaVariation);
    p.rDelta = (to.r - p.r) / p.lifeSpan;
    p.gDelta = (to.g - p.g) / p.lifeSpan;
    p.bDelta = (to.b - p.b) / p.lifeSpan;
    p.aDelta = (to.a - p.a) / p.lifeSpan;
}

void ParticleEmitter::MoveTo(float x, float y, bool moveParticles)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // Everything shifts with the emitter, previous position included, so the jump spawns no trail.
    if (moveParticles) {
        const float dx = x - x_;
        const float dy = y - y_;
        for (int i = 0; i < count_; ++i) {
            particles_[i].x += dx;
            particles_[i].y += dy;
        }
        previousX_ += dx;
        previousY_ += dy;
    } else if (age_ != kStopped) {
        previousX_ = x_;
        previousY_ = y_;
    } else {
        previousX_ = x;
        previousY_ = y;
    }
    x_ = x;
    y_ = y;
}

uint32_t ParticleEmitter::PackColor(float r, float g, float b, float a)
{
    // Alpha goes in the top byte, then red, green, blue: (1, 0, 0, 1) gives 0xFFFF0000.
    return (ChannelByte(a) << 24) | (ChannelByte(r) << 16) | (ChannelByte(g) << 8) | ChannelByte(b);
}

void ParticleEmitter::Render()
{
    pr::Animation* sprite = definition_.sprite;
    if (!sprite)
        return;
    const uint32_t spriteColor = sprite->GetColor();
    const bool spriteColorMode = definition_.colorStart.r < 0.0f;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        uint32_t color;
        if (spriteColorMode)
            color = (ChannelByte(p.a) << 24) | (spriteColor & 0x00FFFFFFu);
        else
            color = (ChannelByte(opacityFactor_ * p.a) << 24) |
                    (PackColor(p.r, p.g, p.b, 0.0f) & 0x00FFFFFFu);
        sprite->SetVertexColors(color);
        sprite->RenderTransformed(p.x, p.y, p.age * p.spin, p.size);
    }
    sprite->SetVertexColors(spriteColor);
}

} // namespace wf

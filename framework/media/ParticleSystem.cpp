/*
 * Wraps an owned emitter in a scene element: update fires it once, then advances it each visible
 * frame, and Draw puts it at the element's world origin, shifted by a random point in the set
 * rectangle or ellipse.
 */
#include "framework/media/ParticleSystem.h"

#include "foundation/Matrix.h"
#include "framework/media/ParticleEmitter.h"
#include "render/Animation.h"

#include <cmath>
#include <cstdlib>

namespace wf {

ParticleSystem::ParticleSystem(const ph::string& definitionName, pr::Animation* sprite)
    : emitter_(new ParticleEmitter(definitionName, sprite)), sprite_(sprite)
{
    emitter_->SetAge(ParticleEmitter::kStopped);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Fire()
{
    emitter_->SetAge(emitter_->GetDefinition().lifetime == ParticleEmitter::kEndless
                         ? ParticleEmitter::kEndless
                         : 0.0f);
    systemFlags_ |= kFired;
    Go();
}

void ParticleSystem::MoveTo(float x, float y)
{
    emitter_->MoveTo(x, y, true);
}

void ParticleSystem::SetEmiterRect(const ph::Rect_t<float>& rect, bool ellipse)
{
    emitterRect_ = rect;
    ellipse_ = ellipse;
    systemFlags_ |= kRectSet;
}

void ParticleSystem::SetEmiterRect(float x, float y, float w, float h, bool ellipse)
{
    SetEmiterRect(ph::Rect_t<float>(x, y, w, h), ellipse);
}

ph::Rect_t<float> ParticleSystem::GetEmiterRect() const
{
    return (systemFlags_ & kRectSet) ? emitterRect_ : ph::Rect_t<float>();
}

void ParticleSystem::PickSpawnOffset()
{
    const float w = emitterRect_.width;
    const float h = emitterRect_.height;
    const float cx = emitterRect_.x + w / 2.0f;
    const float cy = emitterRect_.y + h / 2.0f;
    // One of 100 points on the ellipse, or of a 100 x 100 grid in the
    // rectangle.
    const int k = std::rand() % 100;
    if (ellipse_) {
        // For the rectangle (10, 20, 100, 50), k = 25 is a quarter turn: the offset becomes about
        // (-10, -45), so Draw puts the emitter at (origin + (10, 45)) times the scale, the
        // ellipse's left end.
        const float angle = static_cast<float>(k * 0.01 * 6.2831855);
        spawnOffset_.x = std::sin(angle) * w / 2.0f - cx;
        spawnOffset_.y = std::cos(angle) * h / 2.0f - cy;
    } else {
        spawnOffset_.x = static_cast<float>(k) * 0.01f * w - w / 2.0f - cx;
        const int k2 = std::rand() % 100;
        spawnOffset_.y = static_cast<float>(k2) * 0.01f * h - h / 2.0f - cy;
    }
}

bool ParticleSystem::update(float dt)
{
    // The first update only fires; the emitter advances from the next one.
    if (!IsFired()) {
        Fire();
    } else if (visible_) {
        emitter_->Update(dt);
        if (systemFlags_ & kRectSet)
            PickSpawnOffset();
        // Ends the element only once emission has stopped and the last particle died; a hidden
        // system never reaches this check.
        if (emitter_->GetAge() == ParticleEmitter::kStopped && emitter_->GetParticleCount() == 0)
            return false;
    }
    if (dead_)
        return false;
    UpdateChildren(dt);
    return !dead_;
}

void ParticleSystem::Draw()
{
    const ph::Vector<float> origin = ph::Matrix::Transform(ph::Vector<float>(0.0f, 0.0f), worldMatrix_);
    const float scale = GetScale();
    // Without moving the live particles, so the step since the last draw is where the next update
    // spreads new ones.
    emitter_->MoveTo(scale * (origin.x - spawnOffset_.x), scale * (origin.y - spawnOffset_.y), false);
    if (emitter_->GetParticleCount() == 0)
        return;
    const float former = emitter_->GetOpacityFactor();
    // The element's opacity applies to this render only; the emitter's own factor is put back.
    emitter_->SetOpacityFactor(GetEffectiveOpacity());
    emitter_->Render();
    emitter_->SetOpacityFactor(former);
}

} // namespace wf

#pragma once

#include "foundation/Pointer.h"
#include "foundation/Rect.h"
#include "foundation/String.h"
#include "foundation/Vector.h"
#include "framework/Element.h"

#include <cstdint>
#include <memory>

namespace pr {
class Animation;
} // namespace pr

namespace wf {

class ParticleEmitter;

// A particle effect in the scene: an element whose emitter follows the
// element's position. It fires on its first update (or earlier through
// Fire), can spread the emission point over a rectangle or the ellipse
// inside it, and asks its parent to drop it once a finite emission has
// ended and its last particle has died. A hidden system is frozen: it
// neither advances nor ends.
class ParticleSystem : public Element {
public:
    // Reads the definition file (see ParticleEmitter) and takes a reference
    // on the sprite (null draws nothing).
    ParticleSystem(const ph::string& definitionName, pr::Animation* sprite);
    ~ParticleSystem() override;

    bool update(float dt) override;
    void Draw() override;

    // Starts the emission: endless for a lifetime of -1, else timed from 0.
    // Also unpauses the system.
    void Fire();
    // Moves the emitter and its live particles (the next draw puts the
    // emitter back at the element's position).
    void MoveTo(float x, float y);
    // The area of the emission point, relative to the element's origin.
    void SetEmiterRect(const ph::Rect_t<float>& rect, bool ellipse);
    void SetEmiterRect(float x, float y, float w, float h, bool ellipse);
    // The zero rectangle until one is set.
    ph::Rect_t<float> GetEmiterRect() const;
    bool IsEllipse() const { return ellipse_; }
    pr::Animation* GetParticleSprite() const { return sprite_.Get(); }

    bool IsFired() const { return (systemFlags_ & kFired) != 0; }
    ph::Vector<float> GetSpawnOffset() const { return spawnOffset_; }
    ParticleEmitter& GetEmitter() const { return *emitter_; }

private:
    enum : uint32_t {
        kFired = 0x1,
        kRectSet = 0x2,
    };

    void PickSpawnOffset();

    uint32_t systemFlags_ = 0;
    std::unique_ptr<ParticleEmitter> emitter_;
    ph::Pointer<pr::Animation> sprite_;
    ph::Rect_t<float> emitterRect_;
    ph::Vector<float> spawnOffset_;
    bool ellipse_ = false;
};

} // namespace wf

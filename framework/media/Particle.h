#pragma once

namespace wf {

// One live particle of an emitter: plain floats, copied when a dead one's
// slot is refilled.
struct Particle {
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float gravity = 0.0f;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
    float spin = 0.0f;
    float spinDelta = 0.0f;
    float size = 0.0f;
    float sizeDelta = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    float rDelta = 0.0f;
    float gDelta = 0.0f;
    float bDelta = 0.0f;
    float aDelta = 0.0f;
    float age = 0.0f;
    float lifeSpan = 0.0f;
};

} // namespace wf

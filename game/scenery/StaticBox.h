#pragma once

// A fixed box in a physics world, as the scenery hangs its parts from:
// anchors, floors, posts and pivots.

#include <cstdint>

class b2Body;
class b2World;

namespace gf {

// A static body at (x, y) in metres with a box of the half sizes given, in
// the collision group given (bodies of one negative group never collide).
b2Body* MakeStaticBox(b2World& world, float x, float y, float halfWidth, float halfHeight, int16_t group);

} // namespace gf

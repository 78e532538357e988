/*
 * Creates a static body at a position in metres with one box fixture: friction 0.2, density 0,
 * filtered into the given group. The world owns the body that is returned.
 */
#include "game/scenery/StaticBox.h"

#include <box2d/box2d.h>

namespace gf {

b2Body* MakeStaticBox(b2World& world, float x, float y, float halfWidth, float halfHeight, int16_t group)
{
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(x, y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    fixture.density = 0.0f;
    fixture.filter.groupIndex = group;
    body->CreateFixture(&fixture);
    return body;
}

} // namespace gf

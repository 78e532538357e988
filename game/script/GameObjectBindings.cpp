/*
 * Exposes game objects to Lua with two bases, the sprite element and the event dispatcher, and
 * both must already be registered. Free-function wrappers adapt the script's arguments: a Lua
 * target becomes a script value for listeners, and a point is split into two coordinates for hit
 * tests. The two particle-system variants share one Lua name and are told apart by whether a
 * sprite or a texture name is passed.
 */
#include "game/script/GameObjectBindings.h"

#include "foundation/Log.h"
#include "foundation/ScriptBinding.h"
#include "framework/SpriteElement.h"
#include "framework/media/ParticleSystem.h"
#include "framework/script/RegisteredClass.h"
#include "framework/script/ScriptHandler.h"
#include "game/events/EventDispatcher.h"
#include "game/screens/GameObject.h"
#include "render/Animation.h"

#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <stdexcept>

namespace {

using gf::GameObject;

void AddListener(GameObject& object, const ph::string& eventType, const ph::string& methodName,
                 const luabind::object& target)
{
    // The target is converted into a script value so that the object can later call methodName on
    // it whenever eventType fires.
    object.AddListener(eventType, methodName, wf::ToScriptValue(target));
}

wf::ParticleSystem* AddParticleSystemWithSprite(GameObject& object, const ph::string& definitionName,
                                                pr::Animation* sprite, bool spreadOverObject)
{
    // A nil sprite is logged with the definition name and the object name, and nil goes back to
    // the script instead of reaching the object.
    if (!sprite) {
        PH_LOG(ph::kLogError) << "AddParticleSystem(" << definitionName << ") on "
                              << object.GetName() << ": no sprite";
        return nullptr;
    }
    return object.AddParticleSystem(definitionName, sprite, spreadOverObject);
}

wf::ParticleSystem* AddParticleSystemWithTexture(GameObject& object,
                                                 const ph::string& definitionName,
                                                 const ph::string& textureName,
                                                 bool spreadOverObject)
{
    return object.AddParticleSystem(definitionName, textureName, spreadOverObject);
}

ph::Rect_t<float> GetBounds(const GameObject& object)
{
    return object.GetBounds();
}

bool TestPoint(GameObject& object, const ph::Vector<float>& point)
{
    // The Lua point is split into its x and y for the object's two-coordinate hit test.
    return object.HitTest(point.x, point.y);
}

void Destroy(GameObject& object)
{
    object.Destroy();
}

} // namespace

bool RegisterGameObjectBindings(lua_State* state)
{
    using namespace luabind;
    // Both bases are checked because luabind needs every class named in bases<> to be declared
    // before the class that lists it.
    if (!wf::IsClassRegistered(state, typeid(wf::SpriteElement), "SpriteElement",
                               "RegisterGameObjectBindings") ||
        !wf::IsClassRegistered(state, typeid(gf::EventDispatcher), "EventDispatcher",
                               "RegisterGameObjectBindings"))
        return false;
    // The two "AddParticleSystem" defs form one overload set, and luabind chooses by the third
    // argument: a string selects the texture version, and an Animation selects the sprite version.
    module(state)[
        class_<GameObject, bases<wf::SpriteElement, gf::EventDispatcher>, ph::Pointer<GameObject>>(
            "GameObject")
            .def("AddListener", &AddListener)
            .def("AddParticleSystem", &AddParticleSystemWithTexture)
            .def("AddParticleSystem", &AddParticleSystemWithSprite)
            .def("GetParticleSystemByIndex", &GameObject::GetParticleSystemByIndex)
            .def("GetBounds", &GetBounds)
            .def("SetCursorName", &GameObject::SetCursorName)
            .def("AttachJumpTo", &GameObject::AttachJumpTo)
            .def("ReplaceBy", &GameObject::ReplaceBy)
            .def("testPoint", &TestPoint)
            .def("Destroy", &Destroy)
    ];
    return true;
}

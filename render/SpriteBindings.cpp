/*
 * Registers the sprite and animation classes and three animation factories with a Lua state
 * through luabind. Registration first checks that the RefCounter base is already known to luabind;
 * if not, it logs an error, registers nothing and returns false. The two file-local factories
 * differ only in who ends up owning the new animation: one returns a held pointer to the script,
 * the other hands a raw pointer to the autorelease pool. Because the function named "Animation" is
 * defined after the class of that name, the global that scripts see is the factory.
 */
#include "render/SpriteBindings.h"

#include "foundation/Log.h"
#include "foundation/ScriptBinding.h"
#include "render/Animation.h"
#include "render/TextureLookup.h"

#include <luabind/function.hpp>
#include <luabind/scope.hpp>

namespace {

// The new animation is adopted rather than given an extra reference, so the returned pointer is
// its only owner and Lua keeps it alive through the ph::Pointer holder.
ph::Pointer<pr::Animation> CreateAnimationByTextureName(const ph::string& name)
{
    return wf::AdoptReference(new pr::Animation(name, false));
}

pr::Animation* CreateAnimation(const ph::string& name, float x, float y, float w, float h,
                               int frames, float fps)
{
    // A name the lookup cannot resolve, or a missing lookup, gives null here, and that null is
    // passed on to the animation unchanged.
    pr::Texture* texture = pr::LookUpTexture(name, false);
    // Lua receives a raw pointer here, so the pool's reference is the only one until the script
    // stores the animation somewhere that holds it.
    return ph::Autorelease(new pr::Animation(texture, frames, fps, x, y, w, h));
}

} // namespace

bool RegisterSpriteBindings(lua_State* state)
{
    using namespace luabind;
    // luabind links a class to its bases when it is registered.
    if (!detail::class_registry::get_registry(state)->find_class(typeid(ph::RefCounter))) {
        PH_LOG(ph::kLogError) << "RegisterSpriteBindings: \"RefCounter\" is not registered";
        return false;
    }
    // Both classes go into one module call so that Animation can name Sprite as its base; every
    // Sprite method bound here is then callable on animations. No constructors are bound, so
    // scripts can only make animations through the factories.
    module(state)[
        class_<pr::Sprite, bases<ph::RefCounter>, ph::Pointer<pr::Sprite>>("Sprite")
            .def("SetHotSpot", &pr::Sprite::SetHotSpot)
            .def("SetBlendMode", &pr::Sprite::SetBlendMode)
            .def("GetWidth", &pr::Sprite::GetWidth)
            .def("GetHeight", &pr::Sprite::GetHeight)
            .def("GetHotX", &pr::Sprite::GetHotX)
            .def("GetHotY", &pr::Sprite::GetHotY)
            .def("GetColor", &pr::Sprite::GetColor)
            .def("SetColor", &pr::Sprite::SetColor)
            .property("color", &pr::Sprite::GetColor, &pr::Sprite::SetColor)
            .def("GetColorStr", &pr::Sprite::GetColorStr)
            .def("generateAlphaTestCache", &pr::Sprite::generateAlphaTestCache),
        class_<pr::Animation, bases<pr::Sprite>, ph::Pointer<pr::Animation>>("Animation")
            .def("Play", &pr::Animation::Play)
            .def("Stop", &pr::Animation::Stop)
            .def("Resume", &pr::Animation::Resume)
            .def("IsPlaying", &pr::Animation::IsPlaying)
            .def("GetMode", &pr::Animation::GetMode)
            .def("SetMode", &pr::Animation::SetMode)
            .property("mode", &pr::Animation::GetMode, &pr::Animation::SetMode)
            .def("GetSpeed", &pr::Animation::GetSpeed)
            .def("SetSpeed", &pr::Animation::SetSpeed)
            .property("speed", &pr::Animation::GetSpeed, &pr::Animation::SetSpeed)
            .def("GetFrames", &pr::Animation::GetFrames)
            .def("SetFrames", &pr::Animation::SetFrames)
            .property("frames", &pr::Animation::GetFrames, &pr::Animation::SetFrames)
            .def("GetFrame", &pr::Animation::GetFrame)
            .def("SetFrame", &pr::Animation::SetFrame)
            .property("frame", &pr::Animation::GetFrame, &pr::Animation::SetFrame)
            .def("SetTextureRect", &pr::Animation::SetTextureRect)
            .def("Rewind", &pr::Animation::Rewind),
        def("CreateAnimationByTextureName", &CreateAnimationByTextureName),
        // After the class: the global "Animation" is this function.
        def("Animation", &CreateAnimationByTextureName),
        def("CreateAnimation", &CreateAnimation)
    ];
    return true;
}

/*
 * Tests the Lua bindings of sprite and composition elements: who holds the reference of a sprite
 * built in Lua and of one from a factory, and whether values set or read from scripts reach the
 * C++ objects. The fixture builds a memory texture and an animation over it and publishes the
 * animation as T.animation, and Get reads a field of T back as a C++ pointer. The animation's
 * reference count serves as a probe: it is 1 while only the fixture holds it, and each element
 * holding it adds one.
 */
#include "framework/CompositionElement.h"
#include "framework/SpriteElement.h"
#include "render/Animation.h"

#include "tests/framework/LuaSceneSupport.h"
#include "tests/render/MemoryTexture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using luascene::LuaScene;

class SpriteElementBindingsTest : public LuaScene {
protected:
    void SetUp() override
    {
        LuaScene::SetUp();
        // Published anew before each test so every chunk can reach the animation as T.animation.
        luabind::globals(test::State())["T"]["animation"] = animation.Get();
    }

    template <class T>
    T* Get(const char* field)
    {
        // Casts the Lua value at T[field] to T*.
        return luabind::object_cast<T*>(luabind::globals(test::State())["T"][field]);
    }

    ph::Pointer<test::MemoryTexture> texture = ph::AdoptReference(new test::MemoryTexture(64, 16, 64, 16));
    // The fixture's Pointer is the animation's only reference, so a count of 2 in a test means an
    // element holds it too.
    ph::Pointer<pr::Animation> animation =
        ph::AdoptReference(new pr::Animation(texture.Get(), 4, 10.0f, 0, 0, 16, 16));
};

TEST_F(SpriteElementBindingsTest, AConstructedSpriteBelongsToItsLuaValue)
{
    ASSERT_TRUE(Run("T.own = SpriteElement() T.own:SetAnimation(T.animation)"));
    // Several pools have drained; the Lua value still holds the only reference.
    Frames(3, 0.1f);
    wf::SpriteElement* own = Get<wf::SpriteElement>("own");
    ASSERT_NE(own, nullptr);
    // After several drained pools a count of 1 shows no pool ever held the constructed sprite; its
    // Lua value does.
    EXPECT_EQ(own->GetRefCount(), 1);
    EXPECT_EQ(animation->GetRefCount(), 2);
    ASSERT_TRUE(Run("root:Add(T.own)"));
    EXPECT_EQ(own->GetRefCount(), 2);
    // Lua lets go: the root's reference is the last one.
    ASSERT_TRUE(Run("T.own = nil collectgarbage()"));
    EXPECT_EQ(own->GetRefCount(), 1);
    // The sprite was never named, so the lookup by the empty name finds it among root's children.
    ASSERT_TRUE(Run("root:GetChildByName('', false):Destroy()"));
    // Gone with its last reference: the animation is free again.
    EXPECT_EQ(animation->GetRefCount(), 1);

    // Never added: collected with its Lua value.
    ASSERT_TRUE(Run("local s = SpriteElement() s:SetAnimation(T.animation)"));
    EXPECT_EQ(animation->GetRefCount(), 2);
    // Collecting the local's value frees the never-added sprite and with it its hold on the
    // animation.
    ASSERT_TRUE(Run("collectgarbage()"));
    EXPECT_EQ(animation->GetRefCount(), 1);
}

TEST_F(SpriteElementBindingsTest, FactoryObjectsLiveUntilTheirPoolDrainsUnlessKept)
{
    for (const char* factory : {"CreateSprite()", "CreateCompositionElement('none')",
                                "CreateCompositionElementFilter('none')",
                                "CreateCompositionSequence()"}) {
        ASSERT_TRUE(Run(std::string("T.s = ") + factory + " T.s:SetAnimation(T.animation)"));
        // T.s still refers to the object, yet the animation is free: the factory's object died
        // with the chunk's pool.
        EXPECT_EQ(animation->GetRefCount(), 1) << factory << " outlived its pool";
        ASSERT_TRUE(Run(std::string("T.s = ") + factory + " T.s:SetAnimation(T.animation) root:Add(T.s)"));
        EXPECT_EQ(animation->GetRefCount(), 2) << factory;
        // Destroy lets go of the root's reference, the last one, so the animation returns to a
        // count of 1.
        ASSERT_TRUE(Run("T.s:Destroy() T.s = nil"));
        EXPECT_EQ(animation->GetRefCount(), 1) << factory;
    }
}

TEST_F(SpriteElementBindingsTest, SpriteValuesFromScripts)
{
    ASSERT_TRUE(Run("T.s = CreateSprite() root:Add(T.s)\n"
                    "T.noMode = T.s.blendMode\n"
                    "T.s.blendMode = 3\n"
                    "T.s:SetAnimation(T.animation)\n"
                    "T.s:SetBlendMode(5)\n"
                    "T.same = T.s:GetTexture() ~= nil and T.s:GetAnimation() ~= nil\n"
                    "T.s.hitTestBoundsOnly = true\n"
                    "T.s:UseGlobalMatrix(false) T.s:SetInstantDraw(true)\n"
                    "T.s:SetBlendColor(0xFF102030)"));
    // Before an animation is set, blendMode reads -1; SetBlendMode(5) then reaches the animation
    // itself.
    EXPECT_EQ(Number("T.noMode"), -1);
    EXPECT_EQ(Number("T.s:GetBlendMode()"), 5);
    EXPECT_EQ(animation->GetBlendMode(), 5);
    EXPECT_EQ(Text("T.same"), "true");
    EXPECT_EQ(Text("T.s:GetHitTestBoundsOnly()"), "true");
    // The colour comes back as the unsigned value 0xFF102030, compared as a double.
    EXPECT_EQ(Number("T.s.blendColor"), double(0xFF102030u));
    EXPECT_EQ(Text("T.s.center.x"), "8");
    ASSERT_TRUE(Run("T.texture = T.s:GetTexture() T.anim = T.s:GetAnimation()"));
    // GetTexture hands back the animation object, the same pointer as GetAnimation.
    EXPECT_EQ(Get<pr::Animation>("texture"), animation.Get());
    EXPECT_EQ(Get<pr::Animation>("anim"), animation.Get());
    ASSERT_TRUE(Run("T.s:SetAnimation(nil) T.s:SetHitTestBoundsOnly(false)"));
    EXPECT_EQ(Text("T.s:GetAnimation()"), "nil");
    EXPECT_EQ(Text("T.s.hitTestBoundsOnly"), "false");
    // SetAnimation(nil) gave up the sprite's reference to the animation.
    EXPECT_EQ(animation->GetRefCount(), 1);
}

TEST_F(SpriteElementBindingsTest, CompositionElementsFromScripts)
{
    ASSERT_TRUE(Run("T.c = CreateCompositionElement('no such texture') root:Add(T.c)\n"
                    "T.other = CreateCompositionElement('none') root:Add(T.other)\n"
                    "T.c.x = 4\n"
                    "T.c:SetParentElement(T.other)\n"
                    "T.effector = T.c:GetEffector()\n"
                    "T.texture = T.c:GetTexture()"));
    auto* element = Get<wf::CompositionElement>("c");
    ASSERT_NE(element, nullptr);
    // The factory's animation exists without a texture; the element holds it.
    ASSERT_NE(Get<pr::Animation>("texture"), nullptr);
    EXPECT_EQ(Get<pr::Animation>("texture")->GetTexture(), nullptr);
    EXPECT_EQ(Get<pr::Animation>("texture")->GetRefCount(), 1);
    EXPECT_EQ(Get<wf::Animator>("effector"), element->GetEffector());
    EXPECT_EQ(Text("T.c.ignoresMouse"), "true");
    // SetParentElement changes nothing.
    EXPECT_EQ(element->Parent(), root.Get());
    EXPECT_EQ(element->GetLinkParent(), nullptr);
    EXPECT_EQ(Number("T.c.x"), 4);
    // The effector's parent is the element itself.
    EXPECT_EQ(Text("T.effector:Parent()"), Text("T.c"));
}

} // namespace

#pragma once

#include "foundation/Pointer.h"
#include "foundation/Rect.h"
#include "foundation/String.h"
#include "framework/ObjectLink.h"
#include "framework/SpriteElement.h"
#include "framework/script/ScriptValue.h"
#include "game/events/EventDispatcher.h"

#include <cstdint>
#include <vector>

namespace pr {
class Animation;
} // namespace pr

namespace wf {
class Cursor;
class ParticleSystem;
} // namespace wf

namespace gf {

class GameScreen;

// One clickable thing of a scene (a door, an item, a character): a sprite
// element that turns the mouse events the application sends it into named
// events ("InputEvent.Mouse.LeftDown", "...LeftUp", "...RightDown",
// "...RightUp", "...In", "...Out") for its listeners, first of all the game
// screen that created it. While the mouse is over it, it can show another
// cursor; it cannot be hit while nearly transparent; particle systems it
// carries follow it. Made only by GameScreen::CreateObject.
class GameObject : public wf::SpriteElement, public EventDispatcher {
public:
    // Below this effective opacity the object cannot be hit.
    static constexpr double kMinimumHitOpacity = 0.2;

    explicit GameObject(const ph::string& name);
    ~GameObject() override;

    // Keeps the attached particle systems on the hot spot, spread over the
    // sprite's size where asked.
    bool UpdateTransform(int frameStamp) override;
    bool HitTest(float x, float y) override;

    // Out of the screen's map when it is there, else dead and out of the
    // parent (the screen's DestroyObject comes back here for that part).
    virtual void Destroy();
    // The target's method `methodName` is called with the target and the
    // event when an event of that type is dispatched.
    virtual void AddListener(const ph::string& eventType, const ph::string& methodName,
                             const wf::ScriptValue& target);
    // Removes the first script listener of that type whose target is this
    // Lua value.
    virtual void RemoveListener(const ph::string& eventType, const wf::ScriptValue& target);

    bool MouseDown(wf::InputEvent* event) override;
    bool MouseUp(wf::InputEvent* event) override;
    bool RightMouseDown(wf::InputEvent* event) override;
    bool RightMouseUp(wf::InputEvent* event) override;
    // Also swap the cursor for the named one and back (see SetCursorName).
    bool MouseEntered(wf::InputEvent* event) override;
    bool MouseExited(wf::InputEvent* event) override;

    // A particle system on the object's hot spot, fired and attached as a
    // child; spreadOverObject makes it emit from an ellipse the size of the
    // sprite. Its first reference goes to the autorelease pool.
    wf::ParticleSystem* AddParticleSystem(const ph::string& definitionName,
                                          pr::Animation* particleSprite, bool spreadOverObject);
    // The same with a sprite of the whole texture of that name.
    wf::ParticleSystem* AddParticleSystem(const ph::string& definitionName,
                                          const ph::string& particleTextureName,
                                          bool spreadOverObject);
    // Null beyond the list.
    wf::ParticleSystem* GetParticleSystemByIndex(unsigned index) const;
    int GetParticleSystemCount() const { return static_cast<int>(particleSystems_.size()); }
    // The sprite's own rectangle (0, 0, width, height).
    const ph::Rect_t<float>& GetBounds() const { return localRect_; }

    // The registered cursor (GFApp) shown while the mouse is over the
    // object; entering plays "cursor_change" when it differs from the one
    // shown. Changing it while a swap is in force shows the new one at once;
    // leaving still restores the cursor from before the first entry.
    void SetCursorName(const ph::string& name);
    ph::string GetCursorName() const { return cursorName_; }

    // Becomes a child of newParent, keeping its place, size and turn on the
    // screen (computed from the fields of both).
    void AttachJumpTo(wf::Element* newParent);
    // Puts replacement in this object's place (position, hot spot, z, the
    // children) and leaves the parent.
    void ReplaceBy(wf::Element* replacement);

    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    // Null once the screen is gone.
    GameScreen* GetScreen() const;
    void SetScreen(GameScreen* screen);

private:
    // A new event of the type dispatched to the listeners.
    void Announce(const char* type);

    std::vector<ph::Pointer<wf::ParticleSystem>> particleSystems_;
    // Not counted: the creating screen. Cleared by the screen's destruction.
    GameScreen* screen_ = nullptr;
    wf::ObjectLink screenLink_;
    ph::string cursorName_;
    // The application's cursor from before the mouse entered, while a swap
    // is in force (possibly none: swapped_ tells).
    ph::Pointer<wf::Cursor> savedCursor_;
    bool swapped_ = false;
    int32_t id_ = 0;
};

} // namespace gf

/*
 * Turns a sprite element into a scriptable scene object. Mouse callbacks become named events
 * dispatched to listeners, including script listeners that call a method on a Lua value. Entering
 * can swap the application cursor, remembering the previous one in savedCursor_ and swapped_ until
 * leaving restores it. Attached particle systems are moved onto the hot spot on every transform
 * update. Several methods hold a reference to the object while they run, because listeners, the
 * screen or the parent may drop the last one.
 */
#include "game/screens/GameObject.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"
#include "framework/Application.h"
#include "framework/InputEvent.h"
#include "framework/media/AudioManager.h"
#include "framework/media/ParticleSystem.h"
#include "framework/script/ScriptArgument.h"
#include "framework/script/ScriptCall.h"
#include "framework/widgets/Cursor.h"
#include "game/events/Event.h"
#include "game/app/GFApp.h"
#include "game/screens/GameScreen.h"
#include "render/Animation.h"

#include <lua.hpp>

#include <cmath>

namespace gf {
namespace {

// A script listener added through AddListener: target[methodName](target,
// event). It remembers its target so that RemoveListener can find it again.
class ObjectScriptListener : public EventListener {
public:
    ObjectScriptListener(const ph::string& methodName, const wf::ScriptValue& target)
        : methodName_(methodName), target_(target)
    {
    }

    void Invoke(Event* event) override
    {
        // A falsy target such as nil or false makes the listener do nothing.
        if (!target_.IsTruthy())
            return;
        // The script may drop the last reference to this listener.
        const ph::Pointer<ph::RefCounter> keepAlive(this);
        wf::CallScriptMethod(target_, methodName_, &wf::PushScriptArgument<Event*>, &event);
    }

    // Raw equality, so a Lua __eq metamethod is never consulted; the guard restores the stack
    // after both pushes.
    bool HasTarget(const wf::ScriptValue& target) const
    {
        lua_State* state = wf::ScriptEngine::Instance().GetState();
        wf::LuaStackGuard guard(state);
        target_.Push(state);
        target.Push(state);
        return lua_rawequal(state, -1, -2) != 0;
    }

private:
    const ph::string methodName_;
    const wf::ScriptValue target_;
};

void PlayCursorChange()
{
    // Looked up every time rather than kept for the process: a track kept
    // in a static would outlive the audio manager at exit.
    wf::AudioTrack* track = wf::AudioManager::Instance()->FindSound("cursor_change");
    if (!track)
        return;
    // The track stays referenced across Stop and Play.
    const ph::Pointer<wf::AudioTrack> hold(track);
    track->Stop();
    track->Play();
}

} // namespace

GameObject::GameObject(const ph::string& name)
{
    SetName(name);
}

GameObject::~GameObject() = default;

GameScreen* GameObject::GetScreen() const
{
    // The raw screen pointer is handed out only while the link still sees the screen.
    return screenLink_.Get() ? screen_ : nullptr;
}

void GameObject::SetScreen(GameScreen* screen)
{
    screen_ = screen;
    screenLink_.Reset(screen);
}

bool GameObject::HitTest(float x, float y)
{
    // An effective opacity of 0.15, for example, falls below 0.2 and misses.
    if (static_cast<double>(GetEffectiveOpacity()) < kMinimumHitOpacity)
        return false;
    return SpriteElement::HitTest(x, y);
}

bool GameObject::UpdateTransform(int frameStamp)
{
    if (!SpriteElement::UpdateTransform(frameStamp))
        return false;
    for (const ph::Pointer<wf::ParticleSystem>& system : particleSystems_) {
        // Systems are children, so the hot spot places them in the object's own coordinates.
        system->SetPosition(hotSpot_);
        const ph::Rect_t<float> rect = system->GetEmiterRect();
        // Only a system given a non-empty rectangle (the 4 x 4 marker from AddParticleSystem) is
        // spread. An 80 x 60 sprite then gets the rectangle (-40, -30, 80, 60), centred on the hot
        // spot.
        if (rect.x != 0.0f || rect.y != 0.0f || rect.width != 0.0f || rect.height != 0.0f) {
            const float w = localRect_.width;
            const float h = localRect_.height;
            system->SetEmiterRect(-w / 2.0f, -h / 2.0f, w, h, true);
        }
    }
    return true;
}

void GameObject::Destroy()
{
    // The screen's DestroyObject calls back here once the map entry is gone.
    const ph::Pointer<GameObject> keepAlive(this);
    if (GameScreen* screen = GetScreen()) {
        // A true result means the screen took the object out of its map and came back here to
        // finish; otherwise the object dies directly.
        if (screen->DestroyObject(GetName()))
            return;
    }
    wf::Object::Destroy();
}

void GameObject::AddListener(const ph::string& eventType, const ph::string& methodName,
                             const wf::ScriptValue& target)
{
    const ph::Pointer<EventListener> listener =
        ph::AdoptReference<EventListener>(new ObjectScriptListener(methodName, target));
    addEventListener(eventType, listener.Get());
}

void GameObject::RemoveListener(const ph::string& eventType, const wf::ScriptValue& target)
{
    // Only the first listener with a matching target is removed, and the loop stops right after
    // removing it.
    for (EventListener* listener : GetEventListeners(eventType)) {
        auto* scripted = dynamic_cast<ObjectScriptListener*>(listener);
        if (scripted && scripted->HasTarget(target)) {
            removeEventListener(eventType, listener);
            return;
        }
    }
}

void GameObject::Announce(const char* type)
{
    // A listener may destroy the object; it must last the dispatch.
    const ph::Pointer<GameObject> keepAlive(this);
    const ph::Pointer<Event> event = ph::AdoptReference(new Event(type));
    dispatchEvent(event.Get());
}

bool GameObject::MouseDown(wf::InputEvent*)
{
    // Each mouse handler returns true, claiming the event after announcing it.
    Announce("InputEvent.Mouse.LeftDown");
    return true;
}

bool GameObject::MouseUp(wf::InputEvent*)
{
    Announce("InputEvent.Mouse.LeftUp");
    return true;
}

bool GameObject::RightMouseDown(wf::InputEvent*)
{
    Announce("InputEvent.Mouse.RightDown");
    return true;
}

bool GameObject::RightMouseUp(wf::InputEvent*)
{
    Announce("InputEvent.Mouse.RightUp");
    return true;
}

bool GameObject::MouseEntered(wf::InputEvent*)
{
    Announce("InputEvent.Mouse.In");
    // Without a cursor name, or below when the application is not a GFApp or the name is unknown,
    // no swap happens and swapped_ keeps its value.
    if (cursorName_.empty())
        return true;
    auto* app = dynamic_cast<GFApp*>(wf::Application::Instance());
    wf::Cursor* cursor = app ? app->getCursorByName(cursorName_) : nullptr;
    if (!cursor)
        return true;
    // The shown cursor stays referenced while SetCursor runs.
    const ph::Pointer<wf::Cursor> shown(cursor);
    // This overwrites any earlier saved cursor; SetCursorName puts the earlier one back
    // afterwards.
    savedCursor_ = app->GetCursor();
    swapped_ = true;
    if (cursor != app->GetCursor())
        PlayCursorChange();
    app->SetCursor(cursor);
    return true;
}

bool GameObject::MouseExited(wf::InputEvent*)
{
    Announce("InputEvent.Mouse.Out");
    // Without a swap in force, leaving changes no cursor.
    if (!swapped_)
        return true;
    // Taken out of the fields first: SetCursor may release the last other
    // reference of the shown cursor.
    const ph::Pointer<wf::Cursor> saved = savedCursor_;
    savedCursor_.Reset();
    swapped_ = false;
    if (wf::Application* app = wf::Application::Instance())
        app->SetCursor(saved.Get());
    return true;
}

void GameObject::SetCursorName(const ph::string& name)
{
    cursorName_ = name;
    if (!swapped_)
        return;
    // Calling MouseEntered again saves the currently shown swapped cursor and announces
    // "InputEvent.Mouse.In" once more. Restoring kept and forcing swapped_ afterwards means
    // leaving still brings back the cursor from before the first entry, even when the new name is
    // empty or unknown.
    const ph::Pointer<wf::Cursor> kept = savedCursor_;
    wf::InputEvent event;
    MouseEntered(&event);
    savedCursor_ = kept;
    swapped_ = true;
}

wf::ParticleSystem* GameObject::AddParticleSystem(const ph::string& definitionName,
                                                  pr::Animation* particleSprite,
                                                  bool spreadOverObject)
{
    const ph::Pointer<wf::ParticleSystem> system =
        ph::AdoptReference(new wf::ParticleSystem(definitionName, particleSprite));
    system->MoveTo(GetX(), GetY());
    Add(system.Get());
    if (spreadOverObject)
        system->SetEmiterRect(0.0f, 0.0f, 4.0f, 4.0f, true);
    system->Fire();
    system->update(0.0f);
    particleSystems_.push_back(system);
    // The next transform update places the system on the hot spot even when
    // the object itself does not move; otherwise it would emit from the
    // object's corner until the object moved.
    SetTransformDirty();
    // The extra reference is the one the pool releases, which leaves the list's pointer holding
    // the system.
    system->AddRef();
    return ph::Autorelease(system.Get());
}

wf::ParticleSystem* GameObject::AddParticleSystem(const ph::string& definitionName,
                                                  const ph::string& particleTextureName,
                                                  bool spreadOverObject)
{
    const ph::Pointer<pr::Animation> sprite =
        ph::AdoptReference(new pr::Animation(particleTextureName, false));
    return AddParticleSystem(definitionName, sprite.Get(), spreadOverObject);
}

wf::ParticleSystem* GameObject::GetParticleSystemByIndex(unsigned index) const
{
    return index < particleSystems_.size() ? particleSystems_[index].Get() : nullptr;
}

void GameObject::AttachJumpTo(wf::Element* newParent)
{
    if (!newParent)
        return;
    const ph::Vector<float> parentScale = newParent->GetScaleVector();
    // The origin is the parent's top-left corner. A parent at (100, 50) with hot spot (10, 5) and
    // scale 2 gives origin (80, 40), so an object at (120, 60) moves to (40, 20) and its scale is
    // halved.
    const ph::Vector<float> origin(
        newParent->GetX() - newParent->GetHotSpot().x * parentScale.x,
        newParent->GetY() - newParent->GetHotSpot().y * parentScale.y);
    SetPosition(ph::Vector<float>(GetX() - origin.x, GetY() - origin.y));
    SetScaleXY(GetScaleX() / parentScale.x, GetScaleY() / parentScale.y);
    // A parent mirrored in x flips the sign of the relative angle, and a parent mirrored in y adds
    // a half turn.
    const float s = parentScale.x > 0.0f ? 1.0f : -1.0f;
    const float t = parentScale.y > 0.0f ? 0.0f : 3.1415927f;
    const float angle = s * (GetAngle() - newParent->GetAngle()) + t;
    if (angle != GetAngle())
        SetAngle(angle);
    newParent->Add(this);
}

void GameObject::ReplaceBy(wf::Element* replacement)
{
    if (!replacement || replacement == this)
        return;
    // Removing the object from its parent below may drop its last reference.
    const ph::Pointer<GameObject> keepAlive(this);
    replacement->SetPosition(GetPosition());
    replacement->SetHotSpot(GetHotSpot());
    replacement->SetZ(GetZ());
    // The children are gathered first because adding each one to the replacement changes this
    // object's child list.
    std::vector<ph::Pointer<wf::Object>> children;
    for (unsigned i = 0; i < GetChildCount(); ++i) {
        if (wf::Object* child = GetChildAt(i))
            children.push_back(child);
    }
    // Children are shifted by the replacement's position minus its hot spot into its own space.
    const ph::Vector<float> shift(replacement->GetX() - replacement->GetHotSpot().x,
                                  replacement->GetY() - replacement->GetHotSpot().y);
    for (const ph::Pointer<wf::Object>& child : children) {
        if (wf::Element* element = child->AsElement())
            element->SetPosition(
                ph::Vector<float>(element->GetX() - shift.x, element->GetY() - shift.y));
        replacement->Add(child.Get());
    }
    // Without a parent, the replacement takes the children but is not placed anywhere. With one,
    // it is added before this object is removed.
    if (wf::Object* parent = Parent()) {
        parent->Add(replacement);
        parent->Remove(this);
    }
}

} // namespace gf

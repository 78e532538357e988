#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "foundation/Vector.h"
#include "framework/ObjectLink.h"
#include "game/screens/GameObject.h"
#include "game/screens/ScriptedScreen.h"

#include <map>
#include <vector>

namespace pr {
class Animation;
} // namespace pr

namespace gf {

class Event;
class Task;

// The screen of one scene of the adventure: a scripted screen that creates
// and owns its game objects by name, gives each a sequential id, and turns
// the mouse events every object dispatches into its own Lua callbacks
// ("onGameObjectLeftDown", "onGameObjectClick", "onGameObjectMouseIn", ...).
// It takes every click that no object takes ("onLeftMouseDown" with the
// point), picks random objects for scripts and holds the scene's task.
//
// Click rule: a left release on the object of the last press (left or
// right) is a click; any left release clears the pressed object.
//
// The object callbacks' errors are logged and dropped (the call comes from
// an object's event dispatch); the others behave as a scripted screen's.
class GameScreen : public ScriptedScreen {
public:
    using Point = ph::Vector<float>;

    explicit GameScreen(const ph::string& name);
    // Takes every listener off the objects first, so none can reach this
    // screen afterwards, and clears their links to it.
    ~GameScreen() override;

    // "onUpdate", then the children; a game screen does not look for an
    // element under the mouse.
    bool update(float dt) override;
    // Every click that reaches the screen is the screen's.
    bool HitTest(float x, float y) override;
    // The object under that name, unchanged, when there is one; otherwise a
    // new one (see the class comment) handed to the autorelease pool.
    GameObject* CreateObject(const ph::string& name, pr::Animation* image, float x, float y, int z,
                             float angleDegrees, float sx, float sy) override;
    // Takes the object out of the map and destroys it (it lives on until
    // the autorelease pool drains). False when no object has that name.
    bool DestroyObject(const ph::string& name);
    GameObject* GetGameObjectByName(const ph::string& name) const;
    // The first object, in name order, whose id is `id`.
    GameObject* GetObjectAtIndex(int id) const;
    // Random picks, skipping objects whose name contains one of the
    // excludes. Null / empty without objects.
    GameObject* GetRandomObject(const std::vector<ph::string>& excludes);
    std::vector<GameObject*> GetRandomObjects(int count, const std::vector<ph::string>& excludes);
    std::vector<int> GetRandomObjectsIndices(int count, const std::vector<ph::string>& excludes);
    // In name order.
    std::vector<GameObject*> GetAllObjects() const;
    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    int GetNextId() const { return nextId_; }

    void SetTask(Task* task);
    Task* GetTask() const;
    // Moves every object under root, keeping where it is seen, and destroys
    // the former root. Null is refused (logged).
    void SetObjectsRoot(wf::Element* root);
    wf::Element* GetObjectsRoot() const { return objectsRoot_.Get(); }

    void InstantDraw() {}
    void StencilOn() {}
    void StencilOff() {}

    using ScriptedScreen::onLeftMouseDown;
    using ScriptedScreen::onRightMouseDown;
    virtual bool onGameObjectLeftDown(GameObject* object);
    virtual bool onGameObjectLeftUp(GameObject* object);
    virtual bool onGameObjectClick(GameObject* object);
    virtual bool onGameObjectRightUp(GameObject* object);
    virtual bool onGameObjectRightDown(GameObject* object);
    virtual bool onGameObjectMouseIn(GameObject* object);
    virtual bool onGameObjectMouseOut(GameObject* object);
    virtual bool onLeftMouseDown(const Point& point);
    virtual bool onRightMouseDown(const Point& point);

    // Presses reach "onLeftMouseDown" / "onRightMouseDown" with the point;
    // releases keep the scripted screen's callbacks.
    bool MouseDown(wf::InputEvent* event) override;
    bool RightMouseDown(wf::InputEvent* event) override;

    static bool default_onGameObject(GameScreen*, GameObject*) { return true; }
    static bool default_onMouseDownPoint(GameScreen*, const Point&) { return true; }

private:
    using ObjectCallback = bool (GameScreen::*)(GameObject*);

    // The object of the event when this screen's map still holds it.
    GameObject* ListedOrigin(Event* event) const;
    void Offer(const char* name, ObjectCallback callback, GameObject* object);
    bool OfferPoint(const char* name, bool (GameScreen::*callback)(const Point&),
                    wf::InputEvent* event);
    // Takes this screen's own listeners off the object.
    void Unlisten(GameObject* object);
    // The objects in name order.
    std::vector<GameObject*> Ordered() const;

    void OnLeftPress(Event* event);
    void OnLeftRelease(Event* event);
    void OnRightPress(Event* event);
    void OnMouseIn(Event* event);
    void OnMouseOut(Event* event);

    ph::Pointer<Task> task_;
    std::map<ph::string, ph::Pointer<GameObject>> objects_;
    // The object of the last press; only compared. Cleared by the object's
    // death, so a new object at the same address is never taken for it.
    wf::ObjectLink pressed_;
    ph::Pointer<wf::Element> objectsRoot_;
    int32_t nextId_ = 0;
};

} // namespace gf

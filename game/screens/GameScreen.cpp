/*
 * Creates named game objects for a scripted screen and turns their mouse events into script
 * callbacks. Objects live in a name-ordered map of counted pointers. Each object gets five
 * listeners bound to this screen; every event is checked by ListedOrigin and then passed through
 * Offer, which logs and drops script errors. Random object picks walk shuffles kept in two
 * file-level states that all game screens share. Before an object leaves the screen, it loses this
 * screen's listeners and its link to the screen, so a script that still holds it cannot reach this
 * screen again.
 */
#include "game/screens/GameScreen.h"

#include "foundation/Log.h"
#include "framework/InputEvent.h"
#include "framework/script/InvocationImplArg.h"
#include "game/events/Event.h"
#include "game/screens/GameObject.h"
#include "game/screens/ScriptedScreenCall.h"
#include "game/events/Task.h"
#include "render/Animation.h"

#include <cstdlib>

namespace gf {
namespace {

// The mouse events every object dispatches and the screen listens to.
constexpr const char* kLeftDown = "InputEvent.Mouse.LeftDown";
constexpr const char* kRightDown = "InputEvent.Mouse.RightDown";
constexpr const char* kLeftUp = "InputEvent.Mouse.LeftUp";
constexpr const char* kMouseIn = "InputEvent.Mouse.In";
constexpr const char* kMouseOut = "InputEvent.Mouse.Out";

// How often a shuffle of the object positions is reused before a new one.
constexpr int kShuffleUses = 100;

// The state of one kind of random pick, shared by every game screen and
// keyed only by the object count.
struct RandomPicks {
    // A permutation of 0..size-1 that indexes the name-ordered object list.
    std::vector<int32_t> indices;
    int32_t size = 0;
    bool sizeKnown = false;
    // Uses left before the next shuffle.
    int32_t countdown = 0;

    // The shuffled positions for `count` objects.
    void Prepare(int32_t count)
    {
        if (!sizeKnown) {
            size = count;
            sizeKnown = true;
        }
        // A new shuffle is made when the uses run out or the object count changes. For example,
        // after a pick among 5 objects, a pick among 7 reshuffles at once.
        if (countdown <= 0 || size != count) {
            indices.resize(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                indices[static_cast<size_t>(i)] = i;
            size = count;
            // Shuffles from the end: each position j swaps with a random k in [0, j].
            for (int32_t j = count - 1; j >= 1; --j) {
                const int32_t k = std::rand() % (j + 1);
                std::swap(indices[static_cast<size_t>(k)], indices[static_cast<size_t>(j)]);
            }
            countdown = kShuffleUses;
        }
        // The call that shuffles also counts as a use, so each shuffle serves kShuffleUses calls.
        --countdown;
    }
};

// The two query kinds keep separate states, so they do not use up each other's shuffles.
RandomPicks g_objectPicks;
RandomPicks g_indexPicks;

// Matches substrings: "door_left" is excluded by "door". An empty exclude list excludes nothing.
bool ContainsAny(const ph::string& name, const std::vector<ph::string>& excludes)
{
    for (const ph::string& exclude : excludes) {
        if (name.find(exclude) != ph::string::npos)
            return true;
    }
    return false;
}

// Up to `count` objects taken from a random start along the shuffle, skipping
// the excluded ones.
std::vector<GameObject*> PickObjects(RandomPicks& picks, const std::vector<GameObject*>& ordered,
                                     int count, const std::vector<ph::string>& excludes)
{
    std::vector<GameObject*> picked;
    const int32_t total = static_cast<int32_t>(ordered.size());
    if (total == 0)
        return picked;
    picks.Prepare(total);
    // The start is drawn even when count is not positive, so such a call still uses a shuffle and
    // a rand value.
    int32_t start = std::rand() % picks.size;
    if (count <= 0)
        return picked;
    // Visits each shuffle position at most once, wrapping around. With size 5 and start 3 the
    // order is 3, 4, 0, 1, 2. Fewer than count objects come back when the excludes rule out too
    // many.
    for (int32_t step = 0; step < picks.size; ++step) {
        if (start >= picks.size)
            start = 0;
        // Prepare has sized indices to total, so every entry indexes into ordered.
        GameObject* object = ordered[static_cast<size_t>(picks.indices[static_cast<size_t>(start)])];
        ++start;
        if (ContainsAny(object->GetName(), excludes))
            continue;
        picked.push_back(object);
        if (static_cast<int>(picked.size()) >= count)
            break;
    }
    return picked;
}

} // namespace

GameScreen::GameScreen(const ph::string& name) : ScriptedScreen(name) {}

GameScreen::~GameScreen()
{
    for (const auto& entry : objects_) {
        entry.second->removeAllEventListeners();
        // An object whose screen is already a different one keeps its link.
        if (entry.second->GetScreen() == this)
            entry.second->SetScreen(nullptr);
    }
    objectsRoot_.Reset();
    objects_.clear();
    task_.Reset();
}

bool GameScreen::update(float dt)
{
    try {
        // A script error in onUpdate is logged, and the children still update unless the screen is
        // dead.
        onUpdate(dt);
    } catch (...) {
        LogScriptCallbackError(GetName(), "onUpdate");
    }
    if (dead_)
        return false;
    UpdateChildren(dt);
    return !dead_;
}

bool GameScreen::HitTest(float, float)
{
    return true;
}

GameObject* GameScreen::CreateObject(const ph::string& name, pr::Animation* image, float x, float y,
                                     int z, float angleDegrees, float sx, float sy)
{
    // An existing name returns that object, and none of the other arguments are applied to it.
    const auto found = objects_.find(name);
    if (found != objects_.end())
        return found->second.Get();

    const ph::Pointer<GameObject> object = ph::AdoptReference(new GameObject(name));
    object->SetScreen(this);
    object->SetAnimation(image);
    object->SetXY(x, y);
    object->SetZ(z);
    // Degrees to radians, e.g. 90 gives about 1.5708.
    object->SetAngle(static_cast<float>(static_cast<double>(angleDegrees) * 3.1415927 / 180.0));
    object->SetScaleXY(sx, sy);
    objects_[name] = object;
    // Ids only grow and are never reused, so GetNextId can exceed GetObjectCount after a destroy.
    object->SetId(nextId_++);

    // Maps each event type to its handler. Every new object gets one invocation per type,
    // targeting this screen.
    const struct {
        const char* type;
        void (GameScreen::*method)(Event*);
    } listeners[] = {
        {kLeftDown, &GameScreen::OnLeftPress},  {kRightDown, &GameScreen::OnRightPress},
        {kLeftUp, &GameScreen::OnLeftRelease},  {kMouseIn, &GameScreen::OnMouseIn},
        {kMouseOut, &GameScreen::OnMouseOut},
    };
    for (const auto& listener : listeners) {
        const ph::Pointer<EventListener> invocation = ph::AdoptReference<EventListener>(
            new wf::InvocationImplArg<GameScreen, Event*>(this, listener.method));
        object->addEventListener(listener.type, invocation.Get());
    }

    // Objects hang under the objects root when one is set, otherwise directly under the screen.
    if (objectsRoot_)
        objectsRoot_->Add(object.Get());
    else
        Add(object.Get());
    // The extra reference is the one the autorelease pool later releases; the map keeps its own.
    object->AddRef();
    return ph::Autorelease(object.Get());
}

void GameScreen::Unlisten(GameObject* object)
{
    // Only listeners whose target is this screen are removed; any others on the object stay.
    for (const char* type : {kLeftDown, kRightDown, kLeftUp, kMouseIn, kMouseOut}) {
        for (EventListener* listener : object->GetEventListeners(type)) {
            if (listener->GetTarget() == static_cast<void*>(this))
                object->removeEventListener(type, listener);
        }
    }
}

bool GameScreen::DestroyObject(const ph::string& name)
{
    const auto found = objects_.find(name);
    if (found == objects_.end())
        return false;
    // The local pointer keeps the object alive after the map entry is erased.
    const ph::Pointer<GameObject> object = found->second;
    objects_.erase(found);
    // The object may outlive this screen in a script's hands: it keeps no
    // listener or link that would lead back here.
    Unlisten(object.Get());
    object->SetScreen(nullptr);
    // The object lives on until the pool drains, even after this function's hold ends.
    object->AddRef();
    ph::Autorelease(object.Get());
    // Destroy runs only after the object is unlinked, so nothing it triggers reaches this screen.
    object->Destroy();
    return true;
}

GameObject* GameScreen::GetGameObjectByName(const ph::string& name) const
{
    const auto found = objects_.find(name);
    return found == objects_.end() ? nullptr : found->second.Get();
}

GameObject* GameScreen::GetObjectAtIndex(int id) const
{
    // A linear scan in name order.
    for (const auto& entry : objects_) {
        if (entry.second->GetId() == id)
            return entry.second.Get();
    }
    return nullptr;
}

// std::map iteration gives name order, so a shuffle position keeps meaning the same object while
// the names stay the same.
std::vector<GameObject*> GameScreen::Ordered() const
{
    std::vector<GameObject*> ordered;
    ordered.reserve(objects_.size());
    for (const auto& entry : objects_)
        ordered.push_back(entry.second.Get());
    return ordered;
}

std::vector<GameObject*> GameScreen::GetAllObjects() const
{
    return Ordered();
}

GameObject* GameScreen::GetRandomObject(const std::vector<ph::string>& excludes)
{
    const std::vector<GameObject*> ordered = Ordered();
    if (ordered.empty())
        return nullptr;
    GameObject* picked = nullptr;
    // At most three tries. If all three land on excluded names, the last pick is returned anyway,
    // so the result is non-null whenever objects exist.
    for (int attempt = 0; attempt < 3; ++attempt) {
        picked = ordered[static_cast<size_t>(std::rand()) % ordered.size()];
        if (!ContainsAny(picked->GetName(), excludes))
            break;
    }
    return picked;
}

std::vector<GameObject*> GameScreen::GetRandomObjects(int count,
                                                      const std::vector<ph::string>& excludes)
{
    return PickObjects(g_objectPicks, Ordered(), count, excludes);
}

std::vector<int> GameScreen::GetRandomObjectsIndices(int count,
                                                     const std::vector<ph::string>& excludes)
{
    std::vector<int> ids;
    // Ids come back in the same order as the picked objects.
    for (GameObject* object : PickObjects(g_indexPicks, Ordered(), count, excludes))
        ids.push_back(object->GetId());
    return ids;
}

void GameScreen::SetTask(Task* task)
{
    task_ = task;
}

Task* GameScreen::GetTask() const
{
    return task_.Get();
}

void GameScreen::SetObjectsRoot(wf::Element* root)
{
    // Setting the current root again does nothing, so it is not destroyed.
    if (root == objectsRoot_.Get())
        return;
    if (!root) {
        PH_LOG(ph::kLogError) << "SetObjectsRoot on " << GetName() << ": no element given";
        return;
    }
    // Keeps root alive across Add and the former root's destruction.
    const ph::Pointer<wf::Element> hold(root);
    Add(root);
    for (const auto& entry : objects_)
        entry.second->AttachJumpTo(root);
    // The former root is destroyed only after its objects have moved to the new root.
    if (objectsRoot_)
        objectsRoot_->Destroy();
    objectsRoot_ = root;
}

GameObject* GameScreen::ListedOrigin(Event* event) const
{
    if (!event)
        return nullptr;
    auto* object = dynamic_cast<GameObject*>(event->GetOrigin());
    if (!object)
        return nullptr;
    const auto found = objects_.find(object->GetName());
    // Both address and name must match. An object from elsewhere, or one replaced under the same
    // name, is ignored.
    return found != objects_.end() && found->second.Get() == object ? object : nullptr;
}

void GameScreen::Offer(const char* name, ObjectCallback callback, GameObject* object)
{
    // The call goes through a member pointer, so overrides of the callbacks are used.
    try {
        (this->*callback)(object);
    } catch (...) {
        LogScriptCallbackError(GetName(), name);
    }
}

void GameScreen::OnLeftPress(Event* event)
{
    GameObject* object = ListedOrigin(event);
    if (!object)
        return;
    // The script may drop the screen's last reference during the callback.
    const ph::Pointer<GameScreen> keepAlive(this);
    Offer("onGameObjectLeftDown", &GameScreen::onGameObjectLeftDown, object);
    // The press is recorded whatever the script returns.
    pressed_.Reset(object);
}

void GameScreen::OnLeftRelease(Event* event)
{
    GameObject* object = ListedOrigin(event);
    if (!object)
        return;
    const ph::Pointer<GameScreen> keepAlive(this);
    // The LeftUp script may destroy the object before the click comparison below.
    const ph::Pointer<GameObject> hold(object);
    Offer("onGameObjectLeftUp", &GameScreen::onGameObjectLeftUp, object);
    // Press on A, release on B: B gets LeftUp but no click.
    if (pressed_.Get() == object)
        Offer("onGameObjectClick", &GameScreen::onGameObjectClick, object);
    pressed_.Reset(nullptr);
}

void GameScreen::OnRightPress(Event* event)
{
    GameObject* object = ListedOrigin(event);
    if (!object)
        return;
    const ph::Pointer<GameScreen> keepAlive(this);
    Offer("onGameObjectRightDown", &GameScreen::onGameObjectRightDown, object);
    pressed_.Reset(object);
}

void GameScreen::OnMouseIn(Event* event)
{
    if (GameObject* object = ListedOrigin(event)) {
        const ph::Pointer<GameScreen> keepAlive(this);
        Offer("onGameObjectMouseIn", &GameScreen::onGameObjectMouseIn, object);
    }
}

void GameScreen::OnMouseOut(Event* event)
{
    if (GameObject* object = ListedOrigin(event)) {
        const ph::Pointer<GameScreen> keepAlive(this);
        Offer("onGameObjectMouseOut", &GameScreen::onGameObjectMouseOut, object);
    }
}

bool GameScreen::onGameObjectLeftDown(GameObject* object)
{
    // Offer discards this result.
    return CallScript<bool>("onGameObjectLeftDown", object);
}

bool GameScreen::onGameObjectLeftUp(GameObject* object)
{
    return CallScript<bool>("onGameObjectLeftUp", object);
}

bool GameScreen::onGameObjectClick(GameObject* object)
{
    return CallScript<bool>("onGameObjectClick", object);
}

bool GameScreen::onGameObjectRightUp(GameObject* object)
{
    return CallScript<bool>("onGameObjectRightUp", object);
}

bool GameScreen::onGameObjectRightDown(GameObject* object)
{
    return CallScript<bool>("onGameObjectRightDown", object);
}

bool GameScreen::onGameObjectMouseIn(GameObject* object)
{
    return CallScript<bool>("onGameObjectMouseIn", object);
}

bool GameScreen::onGameObjectMouseOut(GameObject* object)
{
    return CallScript<bool>("onGameObjectMouseOut", object);
}

bool GameScreen::onLeftMouseDown(const Point& point)
{
    return CallScript<bool>("onLeftMouseDown", point);
}

bool GameScreen::onRightMouseDown(const Point& point)
{
    return CallScript<bool>("onRightMouseDown", point);
}

bool GameScreen::OfferPoint(const char* name, bool (GameScreen::*callback)(const Point&),
                            wf::InputEvent* event)
{
    try {
        // A script error logs and falls through to false, meaning the press was not taken.
        return (this->*callback)(event->GetPosition());
    } catch (...) {
        LogScriptCallbackError(GetName(), name);
    }
    return false;
}

bool GameScreen::MouseDown(wf::InputEvent* event)
{
    return OfferPoint("onLeftMouseDown", &GameScreen::onLeftMouseDown, event);
}

bool GameScreen::RightMouseDown(wf::InputEvent* event)
{
    return OfferPoint("onRightMouseDown", &GameScreen::onRightMouseDown, event);
}

} // namespace gf

#include "framework/CompositeObject.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Log.h"
#include "render/RenderClipper.h"
#include "render/RenderContext.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace wf {

namespace {

// Highest z first; empty entries sort last.
bool DrawnLater(const ph::Pointer<Object>& a, const ph::Pointer<Object>& b)
{
    if (!a)
        return false;
    if (!b)
        return true;
    return a->GetZ() > b->GetZ();
}

// Stable; short lists (the usual case) are sorted in place without the
// temporary buffer a merge sort needs.
void StableSortByZ(std::vector<ph::Pointer<Object>>& list)
{
    const size_t kInPlaceLimit = 32;
    if (list.size() > kInPlaceLimit) {
        std::stable_sort(list.begin(), list.end(), DrawnLater);
        return;
    }
    for (size_t i = 1; i < list.size(); ++i) {
        if (!DrawnLater(list[i], list[i - 1]))
            continue;
        ph::Pointer<Object> moving = std::move(list[i]);
        size_t j = i;
        while (j > 0 && DrawnLater(moving, list[j - 1])) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(moving);
    }
}

// Toward zero; NaN counts as 0 and values beyond the range saturate.
int64_t TruncateToInt64(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 9.0e18f)
        return INT64_MAX;
    if (value <= -9.0e18f)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

} // namespace

CompositeObject::~CompositeObject()
{
    for (ph::Pointer<Object>& entry : children_) {
        if (entry && entry->parent_ == this)
            entry->parent_ = nullptr;
    }
    for (ph::Pointer<Object>& entry : children_)
        entry.Reset();
}

bool CompositeObject::update(float dt)
{
    if (dead_)
        return false;
    UpdateChildren(dt);
    return !dead_;
}

void CompositeObject::UpdateChildren(float dt)
{
    {
        PassScope pass(*this);
        const size_t count = children_.size();
        // The size is re-read too: RemoveAllChildren from inside an update
        // shrinks the list.
        for (size_t i = 0; i < count && i < children_.size(); ++i) {
            Object* child = children_[i].Get();
            if (!child)
                continue;
            if (child->dead_) {
                HandOver(i);
                continue;
            }
            if (child->paused_)
                continue;
            // Keeps the child alive through its own update whatever it removes.
            ph::Pointer<Object> hold(child);
            if (!child->update(dt))
                HandOverChild(child, i);
        }
    }
    CompactChildren();
}

void CompositeObject::Render(int frameStamp)
{
    // Brackets everything below, early returns included.
    class GroupScope {
    public:
        explicit GroupScope(bool on) : context_(on ? pr::RenderContext::Instance() : nullptr)
        {
            if (context_)
                context_->BeginGroup();
        }
        ~GroupScope()
        {
            if (context_)
                context_->EndGroup();
        }

    private:
        pr::RenderContext* context_;
    } group(group_);

    const Object* exception = GetScreenException();
    if (exception && exception->name_ == name_)
        return;

    SortIfNeeded();
    if (UpdateTransform(frameStamp)) {
        for (ph::Pointer<Object>& entry : children_) {
            if (entry)
                entry->transformDirty_ = true;
        }
    }

    PassScope pass(*this);
    size_t i = children_.size();
    // Back of the list (lowest z) first, up to the first child in front of
    // this composite's own drawing.
    for (; i > 0; --i) {
        if (i - 1 >= children_.size())
            continue;
        const Object* child = children_[i - 1].Get();
        if (!child)
            continue;
        if (child->z_ >= 0)
            break;
        RenderChildAt(i - 1, frameStamp);
    }
    Draw();
    for (; i > 0; --i)
        RenderChildAt(i - 1, frameStamp);
}

void CompositeObject::RenderChildren(int frameStamp)
{
    PassScope pass(*this);
    for (size_t i = children_.size(); i > 0; --i)
        RenderChildAt(i - 1, frameStamp);
}

void CompositeObject::RenderChildAt(size_t index, int frameStamp)
{
    if (index >= children_.size())
        return;
    Object* child = children_[index].Get();
    if (!child || !child->visible_)
        return;
    ph::Pointer<Object> hold(child);
    child->Render(frameStamp);
}

void CompositeObject::Add(Object* child)
{
    Insert(child, static_cast<int>(children_.size()));
}

void CompositeObject::Insert(Object* child, int index)
{
    if (!child || child->parent_ == this)
        return;
    for (const Object* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            PH_LOG(ph::kLogError) << "an object cannot become a child of itself or of its "
                                     "own descendant; \""
                                  << child->name_ << "\" was not added to \"" << name_ << "\"";
            return;
        }
    }
    const int count = static_cast<int>(children_.size());
    if (index < 0 || index > count) {
        PH_LOG(ph::kLogWarning) << "child index " << index << " is outside 0.." << count
                                << "; clamped";
        index = std::clamp(index, 0, count);
    }

    ph::Pointer<Object> hold(child);
    if (child->parent_)
        child->parent_->Remove(child);
    children_.insert(children_.begin() + index, ph::Pointer<Object>(child));
    child->parent_ = this;
    child->OnAddedToParent();
    needsSort_ = true;
}

void CompositeObject::Remove(Object* child)
{
    if (!child)
        return;
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i] == child) {
            HandOver(i);
            return;
        }
    }
}

void CompositeObject::RemoveChildAt(unsigned index)
{
    if (index < children_.size())
        HandOver(index);
}

void CompositeObject::HandOver(size_t index)
{
    Object* child = children_[index].Get();
    if (!child)
        return;
    if (child->parent_ == this)
        child->parent_ = nullptr;
    // The entry's reference moves to the pool: one more for the pool, one
    // less for the entry, then the pool takes it.
    child->AddRef();
    children_[index].Reset();
    ph::AutoreleasePool::Add(child);
    needsCompaction_ = true;
}

void CompositeObject::HandOverChild(Object* child, size_t index)
{
    if (index < children_.size() && children_[index] == child) {
        HandOver(index);
        return;
    }
    // An insertion during the update moved it; it may also have left.
    Remove(child);
}

Object* CompositeObject::GetChildByName(const ph::string& name, bool recursive) const
{
    for (size_t i = 0; i < children_.size(); ++i) {
        Object* child = children_[i].Get();
        if (!child)
            continue;
        if (child->name_ == name)
            return child;
        if (recursive) {
            if (const CompositeObject* composite = child->AsCompositeObject()) {
                if (Object* found = composite->GetChildByName(name, true))
                    return found;
            }
        }
    }
    return nullptr;
}

void CompositeObject::SetInstantDraw(bool instantDraw)
{
    {
        PassScope pass(*this);
        const size_t count = children_.size();
        for (size_t i = 0; i < count && i < children_.size(); ++i) {
            if (Object* child = children_[i].Get())
                child->SetInstantDraw(instantDraw);
        }
    }
    Object::SetInstantDraw(instantDraw);
}

void CompositeObject::SortIfNeeded()
{
    if (!needsSort_ || passDepth_ > 0)
        return;
    CompactChildren();
    SortChildren();
}

bool CompositeObject::IsOutsideClip(float x, float y)
{
    // The dynamic type never changes, so the cast is looked up once (it cannot
    // be done in the constructor, before the derived parts exist).
    if (!clipperKnown_) {
        clipper_ = dynamic_cast<const pr::RenderClipper*>(this);
        clipperKnown_ = true;
    }
    if (!clipper_ || !clipper_->IsClipping())
        return false;
    const ph::Rect_t<int32_t> clip = clipper_->GetClippingRect();
    // Compared in 64 bits: a point far off screen or a rectangle reaching the
    // end of the integer range must not wrap.
    const int64_t px = TruncateToInt64(x);
    const int64_t py = TruncateToInt64(y);
    return px < clip.x || px > int64_t(clip.x) + clip.width || py < clip.y ||
           py > int64_t(clip.y) + clip.height;
}

void CompositeObject::SortChildren()
{
    if (passDepth_ > 0) {
        needsSort_ = true;
        return;
    }
    StableSortByZ(children_);
    needsSort_ = false;
}

void CompositeObject::CompactChildren()
{
    if (!needsCompaction_ || passDepth_ > 0)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        Object* child = children_[i].Get();
        if (child && child->dead_) {
            HandOver(i);
            child = nullptr;
        }
        if (!child)
            continue;
        if (kept != i)
            children_[kept] = std::move(children_[i]);
        ++kept;
    }
    children_.resize(kept);
    needsCompaction_ = false;
}

void CompositeObject::RemoveAllChildren()
{
    for (ph::Pointer<Object>& entry : children_) {
        if (entry && entry->parent_ == this)
            entry->parent_ = nullptr;
    }
    if (passDepth_ > 0) {
        // A pass still walks the list: empty the entries, keep the storage.
        for (ph::Pointer<Object>& entry : children_)
            entry.Reset();
        needsCompaction_ = true;
        return;
    }
    children_.clear();
}

} // namespace wf

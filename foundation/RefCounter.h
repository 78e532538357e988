#pragma once

#include <cstdint>

namespace ph {

class RefCounter;

// A pointer to a counted object, without a reference, that becomes null when
// the object dies: for holders whose object may be released by another
// owner before the holder goes (a script value's holder while the script
// state closes, an invocation and its target, say).
class ObjectWatch {
public:
    explicit ObjectWatch(RefCounter* object = nullptr) { Reset(object); }
    ObjectWatch(ObjectWatch&& other) noexcept
    {
        Reset(other.object_);
        other.Reset(nullptr);
    }
    ObjectWatch(const ObjectWatch&) = delete;
    ObjectWatch& operator=(const ObjectWatch&) = delete;
    ~ObjectWatch() { Reset(nullptr); }

    // Null once the object died.
    RefCounter* Get() const { return object_; }
    // Watches another object (or none).
    inline void Reset(RefCounter* object);

private:
    friend class RefCounter;

    RefCounter* object_ = nullptr;
    ObjectWatch* next_ = nullptr;
    ObjectWatch* previous_ = nullptr;
};

// Intrusive reference count shared by every engine object that has more than
// one owner. A new object starts with a count of 1, owned by its creator.
class RefCounter {
public:
    RefCounter() = default;
    RefCounter(const RefCounter&) = delete;
    RefCounter& operator=(const RefCounter&) = delete;
    virtual ~RefCounter()
    {
        for (ObjectWatch* watch = watches_; watch;) {
            ObjectWatch* next = watch->next_;
            watch->object_ = nullptr;
            watch->next_ = watch->previous_ = nullptr;
            watch = next;
        }
        watches_ = nullptr;
        // A value detached below that kept a script reference finds none.
        scriptReferences_ = 0;
        if (scriptViewed_)
            DetachScriptViews(this);
    }

    void AddRef() { ++refCount_; }

    // Deletes the object when this release takes the count from 1 to 0. A count
    // already at 0 or below only goes further down: over-releasing is the
    // caller's fault and is not detected.
    void Release()
    {
        if (refCount_-- == 1)
            delete this;
    }

    // Hands the caller's reference to the innermost autorelease pool; the count
    // is unchanged. Returns this object.
    RefCounter* Autorelease();

    int32_t GetRefCount() const { return refCount_; }

    // References that scripts hold (ScriptBinding.h, "Ownership"): a
    // script's "Release" or "Autorelease" may give up only these, so no
    // script can drop a reference that a parent, a pool or a Lua value owns.
    // Marks one reference the caller owns as the script's.
    void MarkScriptReference() { ++scriptReferences_; }
    // Unmarks one of the script's references, which passes to the caller;
    // false (and nothing changes) when scripts hold none.
    bool UnmarkScriptReference()
    {
        if (scriptReferences_ <= 0)
            return false;
        --scriptReferences_;
        return true;
    }
    int32_t GetScriptReferenceCount() const { return scriptReferences_; }

    // Set once a Lua value without a reference was made for this object
    // (ScriptObjectViews.h): its destructor then detaches those values.
    void MarkScriptViewed() { scriptViewed_ = true; }

private:
    // ScriptObjectViews.cpp.
    static void DetachScriptViews(const RefCounter* object);

    friend class ObjectWatch;

    int32_t refCount_ = 1;
    int32_t scriptReferences_ = 0;
    bool scriptViewed_ = false;
    ObjectWatch* watches_ = nullptr;
};

void ObjectWatch::Reset(RefCounter* object)
{
    if (object == object_)
        return;
    if (object_) {
        if (previous_)
            previous_->next_ = next_;
        else
            object_->watches_ = next_;
        if (next_)
            next_->previous_ = previous_;
        next_ = previous_ = nullptr;
    }
    object_ = object;
    if (object_) {
        next_ = object_->watches_;
        if (next_)
            next_->previous_ = this;
        object_->watches_ = this;
    }
}

// Typed form of RefCounter::Autorelease for creation sites:
//   return ph::Autorelease(new Sprite(...));
// A null object is returned unchanged.
template <class T>
T* Autorelease(T* object)
{
    if (object)
        object->Autorelease();
    return object;
}

// Releases an owning raw pointer and clears it.
template <class T>
void ReleaseAndClear(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

} // namespace ph

#pragma once

#include <cstddef>
#include <utility>

namespace ph {

// Intrusive smart pointer over RefCounter-derived objects. A non-null pointer
// owns one reference to its object.
template <class T>
class Pointer {
public:
    Pointer() = default;
    Pointer(std::nullptr_t) {}
    Pointer(T* object) : object_(object)
    {
        if (object_)
            object_->AddRef();
    }
    Pointer(const Pointer& other) : Pointer(other.object_) {}
    Pointer(Pointer&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    Pointer(const Pointer<U>& other) : Pointer(other.Get()) {}

    ~Pointer() { Reset(); }

    // The new object is referenced before the old one is released, so
    // assigning the object already held never deletes it. The field changes
    // before the release so a destructor that runs re-entrantly sees the new
    // value.
    Pointer& operator=(T* object)
    {
        if (object)
            object->AddRef();
        T* old = std::exchange(object_, object);
        if (old)
            old->Release();
        return *this;
    }
    Pointer& operator=(const Pointer& other) { return *this = other.object_; }
    Pointer& operator=(Pointer&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old)
                old->Release();
        }
        return *this;
    }

    void Reset()
    {
        if (T* old = std::exchange(object_, nullptr))
            old->Release();
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const Pointer& a, const Pointer& b) { return a.object_ == b.object_; }
    friend bool operator!=(const Pointer& a, const Pointer& b) { return a.object_ != b.object_; }
    friend bool operator==(const Pointer& a, const T* b) { return a.object_ == b; }
    friend bool operator!=(const Pointer& a, const T* b) { return a.object_ != b; }
    friend bool operator==(const Pointer& a, std::nullptr_t) { return a.object_ == nullptr; }
    friend bool operator!=(const Pointer& a, std::nullptr_t) { return a.object_ != nullptr; }

private:
    T* object_ = nullptr;
};

// Turns the first reference of a new object into a Pointer without adding
// one, for creators that hand that reference on:
//   Pointer<IInputStream> stream = AdoptReference(new MemoryReader(data));
template <class T>
Pointer<T> AdoptReference(T* fresh)
{
    Pointer<T> pointer(fresh);
    if (fresh)
        fresh->Release();
    return pointer;
}

// Used by the script binding layer to find the raw object behind a holder.
template <class T>
T* get_pointer(const Pointer<T>& pointer)
{
    return pointer.Get();
}

} // namespace ph

#pragma once

namespace wf {

class Object;

// A link to an object that does not count it: the object clears every link
// to it when it is destroyed, so the holder finds null instead of a freed
// object. For holders that must not own what they point at (a member-function
// invocation and its target).
class ObjectLink {
public:
    ObjectLink() = default;
    explicit ObjectLink(Object* object) { Reset(object); }
    ~ObjectLink() { Reset(nullptr); }
    ObjectLink(const ObjectLink&) = delete;
    ObjectLink& operator=(const ObjectLink&) = delete;

    Object* Get() const { return object_; }
    void Reset(Object* object);

private:
    friend class Object;

    void Unlink();

    Object* object_ = nullptr;
    // The object's other links (a list through the links themselves).
    ObjectLink* previous_ = nullptr;
    ObjectLink* next_ = nullptr;
};

} // namespace wf

#pragma once

// Scene objects for tests that record what the tree does to them.

#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/CompositeObject.h"
#include "framework/Element.h"

#include <functional>
#include <string>
#include <vector>

namespace scenetest {

// "update:<name>", "draw:<name>", "added:<name>", "deleted:<name>".
using Journal = std::vector<std::string>;

template <class Base>
class Recording : public Base {
public:
    Recording(const std::string& name, Journal* journal) : journal_(journal)
    {
        this->SetName(name);
    }
    ~Recording() override
    {
        if (journal_)
            journal_->push_back("deleted:" + this->GetName());
    }

    bool update(float dt) override
    {
        journal_->push_back("update:" + this->GetName());
        if (onUpdate)
            return onUpdate(dt);
        return Base::update(dt);
    }
    void Draw() override { journal_->push_back("draw:" + this->GetName()); }
    void OnAddedToParent() override { journal_->push_back("added:" + this->GetName()); }

    // Dead without leaving the parent's list, as a subclass may mark itself.
    void MarkDead() { this->dead_ = true; }

    // Runs in place of the base update when set; its answer is the keep-alive.
    std::function<bool(float)> onUpdate;

private:
    Journal* journal_;
};

using RecordingComposite = Recording<wf::CompositeObject>;
using RecordingElement = Recording<wf::Element>;

// Creates an object whose first reference the returned pointer holds (the
// creation reference is given back at once).
template <class T, class... Args>
ph::Pointer<T> Make(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    ph::Pointer<T> pointer(object);
    object->Release();
    return pointer;
}

// Entries of the journal with the given prefix, prefix removed.
inline std::vector<std::string> Only(const Journal& journal, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line.substr(prefix.size()));
    }
    return out;
}

} // namespace scenetest

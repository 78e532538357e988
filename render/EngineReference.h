#pragma once

#include "engine/Engine.h"

#include <utility>

namespace pr {

// One counted reference on the process-wide engine core, taken by the
// constructor and given back by the destructor. Null only when the engine
// cannot be allocated; every user checks before calling through it.
class EngineReference {
public:
    EngineReference() : engine_(Engine_Create()) {}
    ~EngineReference()
    {
        if (engine_)
            engine_->Release();
    }
    EngineReference(const EngineReference&) = delete;
    EngineReference& operator=(const EngineReference&) = delete;

    Engine* Get() const { return engine_; }
    Engine* operator->() const { return engine_; }
    explicit operator bool() const { return engine_ != nullptr; }

private:
    Engine* engine_;
};

} // namespace pr

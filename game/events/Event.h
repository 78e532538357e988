#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"

#include <luabind/wrapper_base.hpp>

#include <cstdint>
#include <memory>

namespace gf {

class EventDispatcher;

// A named event handed synchronously to the listeners a dispatcher keeps for
// its type. Counted; scripts create events ("Event"), derive classes from it
// and dispatch them themselves.
class Event : public ph::RefCounter, public luabind::wrap_base {
public:
    enum EEventPhase : int32_t { kPhaseNone = 0 };

    explicit Event(const ph::string& type);
    ~Event() override;

    // A listener that stops the event ends the current dispatch after
    // itself. The flag is never reset: a stopped event stops every later
    // dispatch after its first listener.
    void Stop(bool stopped) { stopped_ = stopped; }
    bool IsStopped() const { return stopped_; }
    ph::string GetType() const { return type_; }
    EEventPhase GetPhase() const { return phase_; }

    // The dispatcher that last dispatched the event; null before the first
    // dispatch and once that dispatcher is gone (the link is not counted, so
    // an event kept longer than its dispatcher must not reach it).
    EventDispatcher* GetOrigin() const;

    // Called by the dispatcher with its liveness token.
    void SetOrigin(EventDispatcher* origin, const std::shared_ptr<const void>& alive);

private:
    ph::string type_;
    EventDispatcher* origin_ = nullptr;
    std::weak_ptr<const void> originAlive_;
    EEventPhase phase_ = kPhaseNone;
    bool stopped_ = false;
};

} // namespace gf

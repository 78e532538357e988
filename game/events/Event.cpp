/*
 * Logs each event's creation and deletion by address. Keeps the origin as a plain pointer guarded
 * by the dispatcher's liveness token.
 */
#include "game/events/Event.h"

#include "foundation/Log.h"
#include "game/script/ScriptAdoption.h"

#include <cinttypes>
#include <cstdint>

namespace gf {

namespace {

ph::string AddressText(const void* address)
{
    return ph::Format("0x%08" PRIXPTR, reinterpret_cast<uintptr_t>(address));
}

} // namespace

Event::Event(const ph::string& type) : type_(type)
{
    PH_LOG(ph::kLogTrace) << "+++++ Event[" << AddressText(this) << "] created type: " << type_;
}

Event::~Event()
{
    PH_LOG(ph::kLogTrace) << "----- Event[" << AddressText(this) << "] deleted type: " << type_;
    DetachScriptSelf(*this);
}

EventDispatcher* Event::GetOrigin() const
{
    // A default-constructed weak pointer is expired, so this is null before the first dispatch as
    // well as after the dispatcher dies.
    return originAlive_.expired() ? nullptr : origin_;
}

void Event::SetOrigin(EventDispatcher* origin, const std::shared_ptr<const void>& alive)
{
    origin_ = origin;
    originAlive_ = alive;
}

} // namespace gf

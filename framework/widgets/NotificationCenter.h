#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"
#include "framework/script/InvocationArg.h"

namespace wf {

class Notification;

// Delivers named notifications to handlers registered for a name and a
// sender (null: any sender).
class NotificationCenter : public ph::RefCounter {
public:
    using Handler = InvocationArg<Notification*>;

    // The process-wide centre, made on the first call, destroyed at exit.
    static NotificationCenter* DefaultCenter();

    ~NotificationCenter() override = default;

    // Runs the handlers for the notification's sender, then those for any
    // sender, each in the order they were added.
    virtual void PostNotification(Notification* notification) = 0;
    // Takes a reference on the handler; the same one may be added twice and
    // then runs twice.
    virtual void AddObserver(const ph::string& name, const ph::RefCounter* sender, Handler* handler) = 0;
    // Removes, under every name and sender, each handler whose target is the
    // object.
    virtual void RemoveObserver(const void* target) = 0;
};

} // namespace wf

/*
 * Keeps observers keyed by notification name, then by sender, and hands each posted notification
 * to the handlers registered for its own sender and then to those registered with a null sender,
 * which hear that name from any sender. A post copies the name's sender map before any handler
 * runs, so observers added or removed during delivery only affect later posts. RemoveObserver
 * scans every list and drops the handlers whose target matches; the emptied lists and names stay
 * in the map.
 */
#include "framework/widgets/NotificationCenterImpl.h"

#include "framework/widgets/Notification.h"

#include <algorithm>

namespace wf {

NotificationCenter* NotificationCenter::DefaultCenter()
{
    // A function-local static: it is built once, on the first call, and AdoptReference takes the
    // first reference, so the centre is held until static destruction.
    static const ph::Pointer<NotificationCenter> center =
        ph::AdoptReference<NotificationCenter>(new NotificationCenterImpl);
    return center.Get();
}

void NotificationCenterImpl::PostNotification(Notification* notification)
{
    if (!notification)
        return;
    // Holds a reference for the whole delivery, so a handler that drops the caller's last
    // reference cannot free the notification mid-post.
    const ph::Pointer<Notification> keepAlive(notification);
    const auto named = observers_.find(notification->GetName());
    if (named == observers_.end())
        return;
    // Copied: a handler may change the registry while the post runs.
    const std::map<const ph::RefCounter*, HandlerList> senders = named->second;
    Deliver(senders, notification->GetSender(), notification);
    Deliver(senders, nullptr, notification);
}

void NotificationCenterImpl::Deliver(const std::map<const ph::RefCounter*, HandlerList>& senders,
                                     const ph::RefCounter* sender, Notification* notification)
{
    const auto found = senders.find(sender);
    if (found == senders.end())
        return;
    for (const ph::Pointer<Handler>& handler : found->second)
        handler->Invoke(notification);
}

void NotificationCenterImpl::AddObserver(const ph::string& name, const ph::RefCounter* sender,
                                         Handler* handler)
{
    // A null handler is ignored; adding the same handler twice makes it run twice per post.
    if (handler)
        observers_[name][sender].emplace_back(handler);
}

void NotificationCenterImpl::RemoveObserver(const void* target)
{
    for (auto& named : observers_) {
        for (auto& senders : named.second) {
            HandlerList& list = senders.second;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [target](const ph::Pointer<Handler>& handler) {
                                          // Plain pointer identity: only handlers reporting
                                          // exactly this target are removed.
                                          return handler->GetTarget() == target;
                                      }),
                       list.end());
        }
    }
}

} // namespace wf

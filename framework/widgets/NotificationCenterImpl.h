#pragma once

#include "foundation/Pointer.h"
#include "framework/widgets/NotificationCenter.h"

#include <map>
#include <vector>

namespace wf {

// The registry behind the notification centre: name -> sender -> handlers.
class NotificationCenterImpl : public NotificationCenter {
public:
    NotificationCenterImpl() = default;
    ~NotificationCenterImpl() override = default;

    void PostNotification(Notification* notification) override;
    void AddObserver(const ph::string& name, const ph::RefCounter* sender, Handler* handler) override;
    void RemoveObserver(const void* target) override;

private:
    using HandlerList = std::vector<ph::Pointer<Handler>>;

    // Runs a copy of the list, so handlers may add or remove observers.
    static void Deliver(const std::map<const ph::RefCounter*, HandlerList>& senders, const ph::RefCounter* sender,
                        Notification* notification);

    std::map<ph::string, std::map<const ph::RefCounter*, HandlerList>> observers_;
};

} // namespace wf

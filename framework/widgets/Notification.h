#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"

#include <cstdint>

namespace wf {

// A named message from a sender, delivered by a notification centre to the
// handlers registered for its name.
class Notification : public ph::RefCounter {
public:
    // The sender is not counted: a notification lives for one post only.
    Notification(const ph::string& name, ph::RefCounter* sender) : name_(name), sender_(sender) {}
    ~Notification() override = default;

    const ph::string& GetName() const { return name_; }
    ph::RefCounter* GetSender() const { return sender_; }
    int32_t GetUserData() const { return userData_; }
    void SetUserData(int32_t data) { userData_ = data; }

private:
    ph::string name_;
    ph::RefCounter* sender_;
    int32_t userData_ = 0;
};

} // namespace wf

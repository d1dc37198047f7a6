#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace korvet {

// A parameterless multicast notification whose subscribers may be added and removed from any
// thread, raised on the main thread. Raising runs the subscribers of the moment it starts, in the
// order they were added; a subscriber that throws is logged and the others still run.
class Notification {
public:
    using Handler = std::function<void()>;

    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    engine::EventToken Add(Handler handler); // pass the token to Remove
    bool Remove(engine::EventToken token);   // false when there is no such subscriber
    void Invoke() const;
    bool IsEmpty() const;
    std::size_t Count() const;

private:
    struct Entry {
        engine::EventToken token;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<const Entry>>;
    mutable std::mutex lock;
    std::shared_ptr<const List> entries = std::make_shared<const List>(); // replaced, never changed
};

} // namespace korvet

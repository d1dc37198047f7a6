/*
 * Keeps subscribers in a list that Add and Remove copy, change and swap in under the lock. Invoke
 * holds the lock just long enough to take the current list, so a handler may subscribe or
 * unsubscribe without deadlock.
 */
#include "korvet/core/events/Notification.h"

#include "korvet/core/logging/Logger.h"

#include <atomic>

namespace korvet {

namespace {

// Shared by all notifications, so a token from one doesn't match a subscriber of another.
std::atomic<engine::EventToken> g_lastToken{0};

} // namespace

engine::EventToken Notification::Add(Handler handler)
{
    const engine::EventToken token = ++g_lastToken;
    auto entry = std::make_shared<const Entry>(Entry{token, std::move(handler)});
    std::lock_guard<std::mutex> guard(lock);
    auto next = std::make_shared<List>(*entries);
    next->push_back(std::move(entry));
    entries = std::move(next);
    return token;
}

bool Notification::Remove(engine::EventToken token)
{
    std::lock_guard<std::mutex> guard(lock);
    auto next = std::make_shared<List>(*entries);
    const auto erased = std::erase_if(*next, [token](const std::shared_ptr<const Entry>& e) { return e->token == token; });
    if (erased == 0) return false;
    entries = std::move(next);
    return true;
}

void Notification::Invoke() const
{
    std::shared_ptr<const List> snapshot;
    {
        std::lock_guard<std::mutex> guard(lock);
        // A subscriber removed after this point still runs in this raise, and one added waits for
        // the next.
        snapshot = entries;
    }
    for (const std::shared_ptr<const Entry>& entry : *snapshot) {
        // An empty handler is skipped, though Count includes it.
        if (!entry->handler) continue;
        try {
            entry->handler();
        } catch (...) {
            Logger::LogException(std::current_exception());
        }
    }
}

bool Notification::IsEmpty() const { return Count() == 0; }

std::size_t Notification::Count() const
{
    std::lock_guard<std::mutex> guard(lock);
    return entries->size();
}

} // namespace korvet

#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// The token Event::Add returns for a plain function or lambda; pass it to Remove. 0 is never issued.
using EventToken = std::uint64_t;

// A multicast event. Handlers run in the order they were added.
// - Remove by identity: a bound member function compares by object and function, a lambda by the
//   token that adding it returned.
// - Raising runs a snapshot taken when raising starts: a handler added meanwhile waits for the next
//   raise; a handler removed meanwhile is not run.
// - A handler that throws is logged and the remaining handlers still run.
// - A bound object must remove its handlers before it dies (typically in OnDestroy).
// Main thread only.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler)
    {
        auto entry = std::make_shared<Entry>();
        entry->token = NextToken();
        entry->handler = std::move(handler);
        entries.push_back(entry);
        return entry->token;
    }

    // Adds object->method. Adding the same pair twice makes it run twice (once per Remove).
    template <class T, class Method>
    void Add(T* object, Method method)
    {
        auto entry = std::make_shared<Entry>();
        entry->token = NextToken();
        entry->key = MakeKey(object, method);
        entry->handler = [object, method](Args... args) { (object->*method)(args...); };
        entries.push_back(entry);
    }

    // Removes the handler added with that token; false when there is none.
    bool Remove(EventToken token)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                entries.erase(it);
                return true;
            }
        }
        return false;
    }

    // Removes the most recently added object->method pair; false when there is none.
    template <class T, class Method>
    bool Remove(T* object, Method method)
    {
        const Key key = MakeKey(object, method);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    // Removes every bound member function of `object`.
    void RemoveAll(const void* object)
    {
        std::erase_if(entries, [object](const std::shared_ptr<Entry>& e) {
            const bool match = e->key.object != nullptr && e->key.object == object;
            if (match) e->removed = true;
            return match;
        });
    }

    void Clear()
    {
        for (auto& e : entries) e->removed = true;
        entries.clear();
    }

    void Invoke(Args... args) const
    {
        if (entries.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = entries;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            Log::Guarded("event handler", [&] { e->handler(args...); });
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool IsEmpty() const { return entries.empty(); }
    std::size_t Count() const { return entries.size(); }

private:
    struct Key {
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 32> method{};
        bool operator==(const Key& o) const
        {
            return object == o.object && (type == o.type || (type && o.type && *type == *o.type)) && method == o.method;
        }
    };
    struct Entry {
        EventToken token = 0;
        Key key;
        Handler handler;
        bool removed = false;
    };

    template <class T, class Method>
    static Key MakeKey(T* object, Method method)
    {
        static_assert(sizeof(Method) <= sizeof(Key::method), "member function pointer too large");
        Key key;
        key.object = static_cast<const void*>(object);
        key.type = &typeid(Method);
        std::memcpy(key.method.data(), &method, sizeof(Method));
        return key;
    }

    static EventToken NextToken()
    {
        static EventToken last = 0;
        return ++last;
    }

    std::vector<std::shared_ptr<Entry>> entries;
};

} // namespace engine

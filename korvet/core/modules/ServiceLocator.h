#pragma once

#include <memory>

namespace korvet {

// One slot per service interface, set at start-up and read later. Main thread only.
// SetInstance(T*) stores a service someone else owns: it must stay alive while it is set (clear
// the slot with SetInstance(nullptr) before it goes). SetInstance(unique_ptr) hands the slot the
// service to keep.
template <class T>
class ServiceLocator {
public:
    static T* Instance() { return current; } // null until set

    static void SetInstance(T* value)
    {
        if (value != owned.get()) owned.reset();
        current = value;
    }
    static void SetInstance(std::unique_ptr<T> value)
    {
        current = value.get();
        owned = std::move(value);
    }

    static void ResetForTests() { SetInstance(nullptr); }

private:
    static inline T* current = nullptr;
    static inline std::unique_ptr<T> owned;
};

} // namespace korvet

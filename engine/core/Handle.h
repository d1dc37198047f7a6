#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak reference to an engine object: reads null once the object is destroyed, never dangles.
// Check Get() (or the handle itself) before each use; never keep the pointer past the call.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : id(object ? static_cast<const Object*>(object)->GetObjectId() : ObjectId{}) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Handle(const Handle<U>& other) : id(other.Id())
    {
    }

    T* Get() const
    {
        static_assert(std::is_base_of_v<Object, T>, "handles refer to engine objects");
        return static_cast<T*>(Object::Find(id));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return id; }
    void Reset() { id = ObjectId{}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id == b.id; }

private:
    ObjectId id;
};

} // namespace engine

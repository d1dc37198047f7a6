#pragma once

// A reference to a service that the holder does not own. When the service is an engine object
// (a module component), the reference reads null once that object is destroyed, so a holder that
// outlives it at shut-down never unsubscribes from freed memory. A service that is no engine object
// (a test double) must outlive the holder, as a plain pointer would.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace korvet {

template <class T>
class ServiceRef {
public:
    ServiceRef() = default;
    ServiceRef(T* service) : service(service), object(dynamic_cast<engine::Object*>(service)), tracked(object.Id() != engine::ObjectId{}) {}

    T* Get() const { return !service || (tracked && !object) ? nullptr : service; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* service = nullptr;
    engine::Handle<engine::Object> object;
    bool tracked = false;
};

} // namespace korvet

#pragma once

#include <memory>

namespace korvet {

// A plain process-wide object created on first use (controllers and services without a scene
// presence). T needs a parameterless constructor. Main thread only; takes no lock.
template <class T>
class Singleton {
public:
    static T& Instance()
    {
        if (!m_Instance) m_Instance.reset(new T());
        return *m_Instance;
    }

    // Drops the instance, so the next Instance() builds a fresh one.
    static void ResetForTests() { m_Instance.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> m_Instance; // empty until first use
};

} // namespace korvet

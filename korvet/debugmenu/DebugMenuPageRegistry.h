#pragma once

// The page classes the debug menu discovers. Each page class is registered once at start-up by
// an explicit call; the menu creates the pages in the library's fixed type order (below), and
// classes outside that order after them in the order they were registered.

#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace korvet {

class DebugMenuPage;

struct DebugMenuPageType {
    std::string className;                                   // as listed in TypeOrder
    std::type_index type = typeid(void);
    std::function<DebugMenuPage&(engine::GameObject&)> create;   // adds the page component
};

class DebugMenuPageRegistry {
public:
    template <class T>
    static void Register(const std::string& className)
    {
        Register(DebugMenuPageType{className, typeid(T), [](engine::GameObject& object) -> DebugMenuPage& {
                                       return object.AddComponent<T>();
                                   }});
    }
    static void Register(DebugMenuPageType type);                // replaces a class of the same name
    static std::vector<DebugMenuPageType> Types();              // in discovery order
    static const DebugMenuPageType* Find(const std::string& className);
    template <class T> static DebugMenuPageType TypeOf(const std::string& className)
    {
        return DebugMenuPageType{className, typeid(T),
                                 [](engine::GameObject& object) -> DebugMenuPage& { return object.AddComponent<T>(); }};
    }

    // The discovery order of the library's page classes.
    static const std::vector<std::string>& TypeOrder();

    static void ResetForTests();             // nothing registered
};

} // namespace korvet


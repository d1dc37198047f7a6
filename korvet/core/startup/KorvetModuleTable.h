#pragma once

// The 28 modules of the start-up, in their fixed order, and how each is created and initialized.
// Modules of the library's later layers (analytics, remote configuration, player data, ads, ...)
// start as small stand-ins; the code that provides the real module replaces the stand-in by calling
// KorvetModuleBindings::Set for its name at start-up, before the modules are collected.

#include "korvet/core/modules/ModuleStatus.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace korvet {

class KorvetInitializer;

struct ModuleBinding {
    std::function<engine::Component*()> createInstance;   // empty: the module has no creator
    std::function<void(KorvetInitializer&)> initialize;
    std::function<IModuleStatus*()> statusProvider;        // for modules without a creator
    std::function<std::string()> message;                  // an extra line for the debug page
};

struct ModuleTableRow {
    const char* name;
    bool asynchronous;   // goes to the second list when the app configuration enables it
};

// The table, in registration order.
const std::vector<ModuleTableRow>& KorvetModuleTable();

class KorvetModuleBindings {
public:
    static void Set(const std::string& moduleName, ModuleBinding binding);   // replaces the default
    static ModuleBinding Get(const std::string& moduleName);                // the set one, else the default
    static ModuleBinding Default(const std::string& moduleName);
    static void ResetForTests();                                              // forgets every Set
};

} // namespace korvet

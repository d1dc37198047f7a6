#pragma once

// Puts the remote-configuration module, the dependency check and the instance token in place of
// their start-up stand-ins. Called once at start-up,
// before the library collects its modules.

namespace korvet {

class RemoteConfigModuleBindings {
public:
    static void Install();
};

} // namespace korvet

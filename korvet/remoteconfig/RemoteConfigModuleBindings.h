#pragma once

// Puts the remote-configuration module in place of its start-up stand-in. Called once at start-up,
// before the library collects its modules.

namespace korvet {

class RemoteConfigModuleBindings {
public:
    static void Install();
};

} // namespace korvet

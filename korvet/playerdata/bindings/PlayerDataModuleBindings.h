#pragma once

// Puts the inventory, the store, the VIP module and the tracking-permission gate in place of their start-up
// stand-ins. Called once at start-up, before the library collects its modules.

namespace korvet {

class PlayerDataModuleBindings {
public:
    static void Install();
};

} // namespace korvet

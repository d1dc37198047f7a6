#pragma once

// Puts the ads module in the start-up's place "Ads", in place of its stand-in. Called by the
// program at start-up, before the modules are collected.

namespace korvet {

class AdsModuleBinding {
public:
    static void Install();
};

} // namespace korvet

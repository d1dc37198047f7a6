#pragma once

// Replaces the start-up's "Analytics" stand-in by the analytics pipeline, and hands the attribution
// SDK's conversion data to its campaign event. Called once at start-up, before the modules are
// collected.

namespace korvet {

class AnalyticsModuleBindings {
public:
    static void Install();
};

} // namespace korvet

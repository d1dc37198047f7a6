#pragma once

// Replaces the start-up's "Analytics" stand-in by the analytics pipeline, hands the attribution
// SDK's conversion data to its campaign event and the cross-promotion surfaces' and the
// reminders' reports to the catalogue. Called once at start-up, before the modules are
// collected.

namespace korvet {

class AnalyticsModuleBindings {
public:
    static void Install();
};

} // namespace korvet

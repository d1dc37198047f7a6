#pragma once

// Stand-in of the analytics SDK's collection switch. Off until turned on; every change is recorded
// and written to the "analytics" outbox. Any thread.

#include <vector>

namespace sdk {

class AnalyticsCollection {
public:
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsEnabled();
    static std::vector<bool> Changes();   // every value set, in order
    static void ResetForTests();
};

} // namespace sdk

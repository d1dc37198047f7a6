#pragma once

// Stand-in of the crash-reporting service: breadcrumbs and non-fatal exceptions. It records every
// call (tests read the records) and appends it to the "crashreporting" outbox. Any thread.

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class CrashReporting {
public:
    static void Log(std::string_view breadcrumb);
    static void RecordException(std::string_view type, std::string_view message);
    static void SetCollectionEnabled(bool enabled);

    struct NonFatal {
        std::string type;
        std::string message;
    };
    static std::vector<std::string> Breadcrumbs();
    static std::vector<NonFatal> NonFatals();
    static bool CollectionEnabled();
    static void ResetForTests();
};

} // namespace sdk

#pragma once

// Facts about this device and build that the debug pages show, and the clipboard they copy to.

#include <string>

namespace korvet {

class DeviceFacts {
public:
    // A random UUID kept in "<data dir>/device-id", made on first use; in memory only when the
    // program has no data directory or the file cannot be written.
    static std::string UniqueDeviceId();
    static std::string BuildGuid();            // fixed when the build was configured
    static void ResetForTests();
};

// The system clipboard (SDL's while a video system runs); always also kept in memory, so a run
// without a display still reads back what it copied.
class DebugClipboard {
public:
    static void Set(const std::string& text);
    static std::string Get();
    static void ResetForTests();
};

} // namespace korvet

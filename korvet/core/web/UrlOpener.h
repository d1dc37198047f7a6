#pragma once

// Opens addresses with the desktop's opener (xdg-open), started with an argument vector, never a
// shell. Only "https", "http" and "mailto" addresses are opened; anything else is refused and
// logged. Main thread; returns once the opener has answered (or has run for a few seconds).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

class UrlOpener {
public:
    static bool IsAllowed(std::string_view url);
    // False when the address is refused or the opener reported a failure.
    static bool Open(const std::string& url);

    // Runs a program with its arguments (argv[0] is the program) and reports whether it succeeded.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncherForTests(Launcher launcher);   // null restores the real opener
    static bool SpawnAndWait(const std::vector<std::string>& argv);   // the real launcher
};

} // namespace korvet

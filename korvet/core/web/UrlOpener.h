#pragma once

// Opens addresses with the desktop's opener (xdg-open), started with an argument vector, never a
// shell. Only "https", "http" and "mailto" addresses are opened; anything else is refused and
// logged. Main thread; returns as soon as the opener is started: its exit is awaited on a worker
// thread and a failure comes back to the main thread (through ThreadManager) to the failure
// handler, so the frame loop never waits for the desktop.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

class UrlOpener {
public:
    static bool IsAllowed(std::string_view url);
    // False when the address is refused or the opener could not be started.
    static bool Open(const std::string& url);
    // Told, on the main thread, of an address the started opener then failed to open.
    static void SetFailureHandler(std::function<void(const std::string& url)> handler);

    // Runs a program with its arguments (argv[0] is the program) and reports whether it succeeded.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncherForTests(Launcher launcher);   // null restores the real opener
    // The real launcher: starts the program and returns; its exit is awaited on a worker thread.
    static bool SpawnAndWait(const std::vector<std::string>& argv);
};

} // namespace korvet

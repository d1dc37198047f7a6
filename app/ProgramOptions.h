#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class DeviceClass { Phone, Tablet };

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The program's command line. Every option also takes the form --name=value.
struct ProgramOptions {
    std::filesystem::path dataDir;          // --data-dir DIR; empty: the user's data directory
    std::optional<int> frames;              // --frames N: quit like a player after N frames
    bool offscreen = false;                 // --offscreen: render without showing a window
    std::filesystem::path screenshot;       // --screenshot FILE: PNG of the last frame; empty: none
    std::optional<DeviceClass> device;      // --device phone|tablet: the screen to imitate
    std::optional<WindowSize> window;       // --window WxH: window size in pixels
    bool debugDevice = false;               // --debug-device: count as a debug device (debug menu)
    std::string safeAreaDevice;             // --safe-area-device NAME: simulate that device's safe area
    std::optional<std::string> remoteConfig; // --remote-config URL: where the remote configuration comes from
    std::optional<int> openedFromNotification; // --opened-from-notification ID: started from that reminder
    // --installed-apps ID,...: the apps the desktop reports as installed (cross-promotion)
    std::optional<std::vector<std::string>> installedApps;
    bool help = false;                      // --help
};

struct ParsedOptions {
    ProgramOptions options;
    std::string error;                      // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

// `arguments` leaves out the program name. Unknown options, missing or bad values and stray
// arguments give an error naming the culprit.
ParsedOptions ParseProgramOptions(const std::vector<std::string>& arguments);
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);   // argv[1..]
std::string ProgramUsage(std::string_view programName);

const char* ToString(DeviceClass device);

} // namespace app

/*
 * Turns the command line into ProgramOptions, or into one error message. ParseProgramOptions walks
 * the arguments from left to right, separates name from value, and passes numbers and sizes to
 * ParsePositive and ParseWindow, which return nothing for bad text. The first error ends the
 * parse, and a repeated option keeps its last value. Only the form of a value is checked here;
 * whether a file can be written or a device is known is left to the caller.
 */
#include "app/ProgramOptions.h"

#include <algorithm>
#include <charconv>

namespace app {

namespace {

constexpr int kMaxWindowSide = 16384;

// Accepts a whole number from 1 to max and nothing around it. "60" gives 60; "60fps" stops before
// the end, "-5" is not positive, and empty text, a leading space, a plus sign or a number too
// large for int fail in from_chars.
std::optional<int> ParsePositive(std::string_view text, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value <= 0 || value > max) return std::nullopt;
    return value;
}

// Splits at the first x, so "720x1280" gives 720 and 1280. In "720x1280x2" the second part is
// "1280x2", which ParsePositive refuses, and a missing side is refused as empty text.
std::optional<WindowSize> ParseWindow(std::string_view text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParsePositive(text.substr(0, x), kMaxWindowSide);
    const auto h = ParsePositive(text.substr(x + 1), kMaxWindowSide);
    if (!w || !h) return std::nullopt;
    return WindowSize{*w, *h};
}

} // namespace

const char* ToString(DeviceClass device) { return device == DeviceClass::Tablet ? "tablet" : "phone"; }

std::vector<std::string> ArgumentsOf(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    // Starting at 1 also gives an empty list when argc is 0.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

ParsedOptions ParseProgramOptions(const std::vector<std::string>& arguments)
{
    ParsedOptions parsed;
    ProgramOptions& o = parsed.options;
    // Returns a copy of parsed, which still holds the options read before the error, so callers
    // must check Ok() first.
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // A search from position 0 backwards matches only at the start, so "-h", "game" and an
        // empty argument all end here.
        if (name.rfind("--", 0) != 0) return fail("unexpected argument '" + name + "'");
        // Only the first equals sign splits: "--data-dir=/a=b" gives the value "/a=b".
        // "--data-dir=" gives an empty value, which is different from having none.
        if (const std::size_t eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A new option with a value needs its name here and a branch below; without the branch its
        // value would be read and silently dropped.
        const bool takesValue = name == "--data-dir" || name == "--frames" || name == "--screenshot" ||
                                name == "--device" || name == "--window" || name == "--remote-config" ||
                                name == "--safe-area-device" || name == "--opened-from-notification" ||
                                name == "--installed-apps";
        const bool flag = name == "--offscreen" || name == "--help" || name == "--debug-device";
        if (!takesValue && !flag) return fail("unknown option '" + name + "'");
        if (flag) {
            // Even "--offscreen=" is refused, since an empty inline value is still present.
            if (inlineValue) return fail("option '" + name + "' takes no value");
            if (name == "--help") o.help = true;
            if (name == "--offscreen") o.offscreen = true;
            if (name == "--debug-device") o.debugDevice = true;
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Moves the loop past the value so that it is not parsed as an option in the next
            // round.
            value = arguments[++i];
        } else {
            return fail("option '" + name + "' needs a value");
        }
        if (name == "--data-dir") {
            if (value.empty()) return fail("option '--data-dir' needs a directory");
            o.dataDir = value;
        } else if (name == "--frames") {
            // The limit, 1073741824, fits an int, so the loop's frame counter can reach it without
            // overflow.
            const auto frames = ParsePositive(value, 1 << 30);
            if (!frames) return fail("bad value for '--frames': '" + value + "' (a whole number of at least 1)");
            o.frames = *frames;
        } else if (name == "--screenshot") {
            if (value.empty()) return fail("option '--screenshot' needs a file name");
            o.screenshot = value;
        } else if (name == "--device") {
            if (value == "phone") {
                o.device = DeviceClass::Phone;
            } else if (value == "tablet") {
                o.device = DeviceClass::Tablet;
            } else {
                return fail("bad value for '--device': '" + value + "' (phone or tablet)");
            }
        } else if (name == "--safe-area-device") {
            if (value.empty()) return fail("option '--safe-area-device' needs a device name");
            o.safeAreaDevice = value;
        } else if (name == "--window") {
            const auto size = ParseWindow(value);
            if (!size) return fail("bad value for '--window': '" + value + "' (WIDTHxHEIGHT, e.g. 720x1280)");
            o.window = *size;
        } else if (name == "--opened-from-notification") {
            const auto id = ParsePositive(value, 1 << 30);
            if (!id) return fail("bad value for '--opened-from-notification': '" + value + "' (a notification id, 1 or more)");
            o.openedFromNotification = *id;
        } else if (name == "--remote-config") {
            if (value.empty()) return fail("option '--remote-config' needs an address (https://, file:// or http://127.0.0.1)");
            o.remoteConfig = value;
        } else if (name == "--installed-apps") {
            // Comma-separated app ids; empty items are skipped, so "" reports none installed.
            std::vector<std::string> ids;
            std::size_t start = 0;
            // For "a,,b" the starts are 0, 2 and 3: "a" is taken, the empty item skipped, "b"
            // taken, and start 5 ends the loop. When no comma is left, min turns npos into the
            // text's length, so the last item ends there.
            while (start <= value.size()) {
                const std::size_t comma = std::min(value.find(',', start), value.size());
                if (comma > start) ids.push_back(value.substr(start, comma - start));
                start = comma + 1;
            }
            // Set even when the list is empty, which keeps "none installed" apart from the option
            // not being given.
            o.installedApps = std::move(ids);
        }
    }
    return parsed;
}

std::string ProgramUsage(std::string_view programName)
{
    // This text is kept by hand, so an option added to the parser has to be added here as well.
    std::string usage = "Usage: " + std::string(programName) + " [options]\n\n";
    usage += "Options:\n"
             "  --data-dir DIR       keep settings, games and logs in DIR\n"
             "                       (default: $XDG_DATA_HOME/<product>, else ~/.local/share/<product>)\n"
             "  --frames N           quit, as a player would, after N frames\n"
             "  --offscreen          render without showing a window\n"
             "  --screenshot FILE    save the last frame as a PNG file\n"
             "  --device phone|tablet  imitate a phone or a tablet screen\n"
             "  --window WxH         window size in pixels, e.g. 720x1280\n"
             "  --debug-device       run as a debug device: the D key opens the debug menu\n"
             "  --safe-area-device NAME  simulate that device's safe area (the safe-area tool)\n"
             "  --remote-config URL  fetch the remote configuration from URL (https://, file://,\n"
             "                       or http:// to this machine); overrides $KV_REMOTE_CONFIG\n"
             "  --opened-from-notification ID  start as if the reminder with this id (see the\n"
             "                       \"notifications\" outbox) had been tapped\n"
             "  --installed-apps ID,...  report these apps as installed (cross-promotion)\n"
             "  --help               show this help and exit\n";
    return usage;
}

} // namespace app

#pragma once

// Where the remote-configuration stand-in fetches its document from, and which addresses it accepts:
// "https://", "file://", and "http://" to the loopback host only (127.0.0.1, localhost, [::1]).

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

class RemoteConfigSource {
public:
    // The address in force: the command line's when given, else the environment variable
    // KV_REMOTE_CONFIG when set, else the app configuration's (empty: no source).
    static std::string Resolve(std::string_view configured, const std::optional<std::string>& commandLine);

    // Why an address is refused; none when it is accepted. The empty address is "no source".
    static std::optional<std::string> Refusal(std::string_view url);

    static constexpr const char* EnvironmentVariable = "KV_REMOTE_CONFIG";
};

} // namespace sdk

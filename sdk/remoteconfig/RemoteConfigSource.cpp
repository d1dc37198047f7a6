/*
 * Picks one source address from up to three candidates and judges whether an address is
 * acceptable. Resolve returns its pick without passing it through Refusal, so the caller has to
 * ask Refusal before using the address. Neither keeps state.
 */
#include "sdk/remoteconfig/RemoteConfigSource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sdk {

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The host of an "http://" address: up to the first '/', '?' or '#', without user info and port.
std::string HostOf(std::string_view rest)
{
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    // The last '@' counts: "a@b@localhost" gives "localhost".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    // IPv6 literals contain colons, so they are handled before the port is cut: "[::1]:8080" gives
    // "[::1]". Without a closing bracket the host is empty and matches no loopback name.
    if (StartsWith(authority, "[")) {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string() : std::string(authority.substr(0, close + 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

} // namespace

std::string RemoteConfigSource::Resolve(std::string_view configured, const std::optional<std::string>& commandLine)
{
    // Presence decides, not content: an empty command-line value still wins over the other two and
    // means no source.
    if (commandLine) return *commandLine;
    if (const char* variable = std::getenv(EnvironmentVariable)) return variable;
    return std::string(configured);
}

std::optional<std::string> RemoteConfigSource::Refusal(std::string_view url)
{
    if (url.empty()) return std::nullopt;
    for (const unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return "the address holds spaces or control characters";
    const std::string lower = Lower(url);
    if (StartsWith(lower, "https://") || StartsWith(lower, "file://")) return std::nullopt;
    if (StartsWith(lower, "http://")) {
        const std::string host = HostOf(std::string_view(lower).substr(7));
        if (host == "127.0.0.1" || host == "localhost" || host == "[::1]") return std::nullopt;
        return "plain http is accepted only from the loopback host, not from '" + host + "'";
    }
    return "only https://, file:// and loopback http:// addresses are accepted";
}

} // namespace sdk

#pragma once

// A named reason for keeping the footer banner or the medium rectangle hidden while it is held.
// Bans are compared by identity: each holder creates its ban once and adds and removes that same
// object; two bans with the same text are different bans.

#include <string>

namespace korvet {

class AdVisibilityBan {
public:
    explicit AdVisibilityBan(std::string reason) : BanReason(std::move(reason)) {}
    AdVisibilityBan(const AdVisibilityBan&) = delete;
    AdVisibilityBan& operator=(const AdVisibilityBan&) = delete;

    std::string ToString() const { return "Ban: " + BanReason; }

    const std::string BanReason;
};

} // namespace korvet

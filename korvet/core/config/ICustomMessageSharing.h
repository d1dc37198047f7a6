#pragma once

// How the library shares a text through the game's share sheet: the game installs its sharing
// service in ServiceLocator<ICustomMessageSharing> at start-up. Without one, callers log the text.

#include <string>

namespace korvet {

class ICustomMessageSharing {
public:
    virtual ~ICustomMessageSharing() = default;
    // Opens the share sheet with `content` and a picture of the current screen; no result.
    virtual void ShareCustomMessage(const std::string& content) = 0;
};

} // namespace korvet

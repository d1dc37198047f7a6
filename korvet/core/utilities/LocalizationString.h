#pragma once

// A text key kept by configuration records and components instead of a text. It converts to the
// localized text while the localization module exists, and to the key itself otherwise.

#include <functional>
#include <string>

namespace korvet {

struct LocalizationString {
    std::string LocalizationId;

    std::string ToString() const;
    operator std::string() const { return ToString(); }

    // Installed by the localization module when its instance is created and removed when it goes;
    // null means no module exists.
    using Resolver = std::function<std::string(const std::string& key)>;
    static void SetResolver(Resolver resolver);
    static bool HasResolver();
};

} // namespace korvet

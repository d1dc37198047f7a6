#pragma once

#include <vector>

namespace korvet {

enum class BuildOption { DebugMenu = 0, Logs = 1, WithoutAds = 2, DoNotFetchRemoteConfig = 3 };

// The build's option switches: in this build every switch is off and the list is empty.
class BuildOptions {
public:
    static const std::vector<BuildOption>& GetBuildOptions()
    {
        static const std::vector<BuildOption> Options;
        return Options;
    }

    static constexpr bool DebugMenuEnabled = false;
    static constexpr bool LogEnabled = false;
    static constexpr bool WithoutAdsMode = false;
    static constexpr bool DoNotFetchRemoteConfig = false;
};

} // namespace korvet

#pragma once

// The platform the cloud save runs for: the build's (Android, iOS or another) unless a test sets
// one. It decides the back-end, NativeCloudEnabled and which cloud debug pages are created.

#include <optional>

namespace korvet {

enum class CloudPlatform { Other, Android, Ios };

class CloudPlatforms {
public:
    static CloudPlatform Current();
    static void SetForTests(std::optional<CloudPlatform> platform);   // nullopt: the build's again
};

} // namespace korvet

#pragma once

// The platform the cloud save runs for, read from the program's one platform setting (Native): it
// decides the back-end, NativeCloudEnabled and which cloud debug pages are created.

#include <optional>

namespace korvet {

enum class CloudPlatform { Other, Android, Ios };

class CloudPlatforms {
public:
    static CloudPlatform Current();
    static void SetForTests(std::optional<CloudPlatform> platform);   // sets Native's; nullopt: the desktop
};

} // namespace korvet

#include "korvet/playerdata/cloud/CloudPlatform.h"

#include "korvet/native/Native.h"

namespace korvet {

namespace {
std::optional<CloudPlatform>& Override()
{
    static std::optional<CloudPlatform> platform;
    return platform;
}
} // namespace

CloudPlatform CloudPlatforms::Current()
{
    if (Override()) return *Override();
    if (Native::IsRunOnAndroid()) return CloudPlatform::Android;
    if (Native::IsRunOnIos()) return CloudPlatform::Ios;
    return CloudPlatform::Other;
}

void CloudPlatforms::SetForTests(std::optional<CloudPlatform> platform)
{
    Override() = platform;
}

} // namespace korvet

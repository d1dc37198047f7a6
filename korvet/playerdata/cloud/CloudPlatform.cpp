/*
 * Translates between the program's Native platform setting and the cloud save's own enum, keeping
 * no state of its own.
 */
#include "korvet/playerdata/cloud/CloudPlatform.h"

#include "korvet/native/Native.h"

namespace korvet {

CloudPlatform CloudPlatforms::Current()
{
    if (Native::IsAndroid()) return CloudPlatform::Android;
    if (Native::IsIos()) return CloudPlatform::Ios;
    return CloudPlatform::Other;
}

void CloudPlatforms::SetForTests(std::optional<CloudPlatform> platform)
{
    // Changes the shared setting, so other code that asks Native sees the new platform too.
    if (!platform || *platform == CloudPlatform::Other) Native::SetPlatform(Native::Platform::Desktop);
    else Native::SetPlatform(*platform == CloudPlatform::Android ? Native::Platform::Android : Native::Platform::IPhone);
}

} // namespace korvet

#pragma once

// The helper objects the pipeline runs beside the manager: the launch and playtime tracker, the
// pause/resume tracker and the variation reporter, each on its own object kept across scene loads.

namespace korvet {
class IRemoteConfigSystem;
}

namespace korvet::analytics {

class Manager;

void CreateHelpers(Manager& manager, IRemoteConfigSystem* remoteConfigSystem);
void DestroyHelpers();

} // namespace korvet::analytics

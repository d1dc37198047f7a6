#include "korvet/analytics/AnalyticsHelpers.h"

namespace korvet::analytics {

void CreateHelpers(Manager&, IRemoteConfigSystem*) {}

void DestroyHelpers() {}

} // namespace korvet::analytics

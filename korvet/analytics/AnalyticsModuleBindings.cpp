#include "korvet/analytics/AnalyticsModuleBindings.h"

#include "korvet/analytics/Analytics.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/AppsFlyerTrackerCallbacks.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/customevents/FacebookManager.h"

namespace korvet {

void AnalyticsModuleBindings::Install()
{
    ModuleBinding binding;
    binding.initialize = [](KorvetInitializer&) {
        Analytics::Initialize(ServiceLocator<IRemoteConfigSystem>::Instance(), FacebookManager::Instance());
    };
    binding.statusProvider = [] { return Analytics::ModuleSatatusProvider(); };
    KorvetModuleBindings::Set("Analytics", std::move(binding));
    AppsFlyerTrackerCallbacks::SetCampaignEventHandler([](const std::string& data) { Analytics::AppsFlyerCampaignEvent(data); });
}

} // namespace korvet

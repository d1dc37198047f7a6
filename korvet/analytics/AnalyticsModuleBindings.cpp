/*
 * Connects the analytics facade to the parts of the program that know only an interface or a
 * callback. Install registers everything in one pass, but the pipeline itself starts later, when
 * the module's initialize function is run. The two adapter classes hold no state and pass each
 * report on to the static facade.
 */
#include "korvet/analytics/AnalyticsModuleBindings.h"

#include "korvet/analytics/Analytics.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/AppsFlyerTrackerCallbacks.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/customevents/FacebookManager.h"
#include "korvet/notifications/INotificationsAnalytics.h"

namespace korvet {

namespace {
// The cross-promotion surfaces' reports, through the analytics facade.
class CatalogueCrossPromoAnalytics : public ICrossPromoAnalytics {
public:
    void CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media) override
    {
        // The media value selects the facade overload that works out the campaign name itself.
        Analytics::CrossPromotionResourceImpression(appId, trackId, media);
    }
    void CrossPromotionResourceClick(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media,
                                     bool openStore) override
    {
        Analytics::CrossPromotionResourceClick(appId, trackId, media, openStore);
    }
    void CrossPromotionStoreImpression(const std::string& appId, const std::string& openedFrom) override
    {
        // The plain string becomes an optional that holds a value, so an empty origin reaches the
        // facade as "" and never as absent. The other store reports below behave the same way.
        Analytics::CrossPromotionStoreImpression(appId, openedFrom);
    }
    void CrossPromotionStoreClick(const std::string& appId, const std::string& openedFrom) override
    {
        Analytics::CrossPromotionStoreClick(appId, openedFrom);
    }
    void CrossPromotionStoreShow(const std::string& openedFrom) override { Analytics::CrossPromotionStoreShow(openedFrom); }
    void CrossPromotionStoreShowNoAction(const std::string& openedFrom) override
    {
        Analytics::CrossPromotionStoreShowNoAction(openedFrom);
    }
};

// The reminders' two reports, through the analytics facade.
class CatalogueNotificationsAnalytics : public INotificationsAnalytics {
public:
    void NotificationPermission(bool granted) override { Analytics::NotificationPermission(granted); }
    void AppOpenedByNotification(int count) override { Analytics::AppOpenedByNotification(count); }
};
} // namespace

void AnalyticsModuleBindings::Install()
{
    ModuleBinding binding;
    binding.initialize = [](KorvetInitializer&) {
        // Both services are looked up when the module is initialized, not during Install, so they
        // may be registered or created after this binding is set.
        Analytics::Initialize(ServiceLocator<IRemoteConfigSystem>::Instance(), FacebookManager::Instance());
    };
    binding.statusProvider = [] { return Analytics::ModuleSatatusProvider(); };
    KorvetModuleBindings::Set("Analytics", std::move(binding));
    AppsFlyerTrackerCallbacks::SetCampaignEventHandler([](const std::string& data) { Analytics::AppsFlyerCampaignEvent(data); });
    // The locator receives the adapter through a unique_ptr, so ownership passes to it and nothing
    // here keeps a pointer.
    ServiceLocator<ICrossPromoAnalytics>::SetInstance(std::make_unique<CatalogueCrossPromoAnalytics>());
    ServiceLocator<INotificationsAnalytics>::SetInstance(std::make_unique<CatalogueNotificationsAnalytics>());
}

} // namespace korvet

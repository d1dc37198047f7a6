/*
 * Connects the ads module to the start-up under the key "Ads". Install registers the loading
 * template, supplies the cross-promotion bridge unless one is already set, and stores two
 * callbacks: one yields the module instance, the other initializes it. Nothing in Install itself
 * creates the module.
 */
#include "korvet/adsmodule/AdsModuleBinding.h"

#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/AdsCrossPromoBridge.h"
#include "korvet/adsmodule/AdsLoadingScreen.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/customevents/CustomEventLib.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/vip/VipStatus.h"
#include "korvet/privacy/att/AttManager.h"

namespace korvet {


void AdsModuleBinding::Install()
{
    AdsLoadingScreen::RegisterTemplate();
    // The cross-promotion panels' bans reach the running module.
    if (!ServiceLocator<ICrossPromoAds>::Instance()) ServiceLocator<ICrossPromoAds>::SetInstance(std::make_unique<AdsCrossPromoBridge>());
    ModuleBinding binding;
    binding.createInstance = [] { return static_cast<engine::Component*>(Ads::Instance()); };
    // The services are looked up when this callback runs, not during Install, so they may be
    // registered in between.
    binding.initialize = [](KorvetInitializer& initializer) {
        const bool vipEnabled = initializer.Configuration().VipEnabled;
        KorvetAdsWrapper::Create();
        // With VIP disabled the module receives null, so it neither waits for VIP nor lets it
        // switch adverts off.
        Ads::Instance()->Initialize(initializer.AndroidConfiguration(), initializer.IosConfiguration(),
                                    ServiceLocator<IRemoteConfigSystem>::Instance(), vipEnabled ? VipStatus::Instance() : nullptr,
                                    Inventory::Instance(), CustomEventLib::Instance(), AttManager::Instance(),
                                    initializer.GetKorvetConfig());
    };
    KorvetModuleBindings::Set("Ads", std::move(binding));
}

} // namespace korvet

#include "korvet/adsmodule/AdsModuleBinding.h"

#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/AdsLoadingScreen.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/startup/StandInModules.h"
#include "korvet/customevents/CustomEventLib.h"
#include "korvet/playerdata/inventory/IInventory.h"

namespace korvet {

namespace {

// The VIP module as the start-up provides it today: its status, and no benefit that turns
// adverts off.
class VipStandInSource : public IAdsVipSource {
public:
    ModuleStatus Status() const override
    {
        const IModuleStatus* vip = NeighbourStandIn::Instance("VipStatus");
        return vip ? vip->Status() : ModuleStatus::WaitingInitialization;
    }
    bool IsNoAds() const override { return false; }
    engine::Event<>& VipChanged() override { return changed; }

private:
    engine::Event<> changed;
};

} // namespace

void AdsModuleBinding::Install()
{
    AdsLoadingScreen::RegisterTemplate();
    ModuleBinding binding;
    binding.createInstance = [] { return static_cast<engine::Component*>(Ads::Instance()); };
    binding.initialize = [](KorvetInitializer& initializer) {
        static VipStandInSource vip;
        const bool vipEnabled = initializer.Configuration().VipEnabled;
        const IModuleStatus* gate = NeighbourStandIn::Instance("AttManager");
        KorvetAdsWrapper::Create();
        Ads::Instance()->Initialize(initializer.AndroidConfiguration(), initializer.IosConfiguration(),
                                    ServiceLocator<IRemoteConfigSystem>::Instance(), vipEnabled ? &vip : nullptr,
                                    ServiceLocator<IInventory>::Instance(), CustomEventLib::Instance(), gate,
                                    initializer.GetKorvetConfig());
    };
    KorvetModuleBindings::Set("Ads", std::move(binding));
}

} // namespace korvet

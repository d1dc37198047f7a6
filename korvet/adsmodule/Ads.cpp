/*
 * Runs the adverts module from configuration to teardown. Initialize stores its dependencies,
 * subscribes to their events and starts a routine that waits for VIP and the permission gate,
 * creates the mediation and its units, and wraps them in the four ad objects the game uses. The
 * wrappers' shown and hidden events drive the bans that keep the footer and the rectangle out of
 * the way. When inventory or VIP changes whether adverts are allowed, ReinitializeAds rebuilds
 * units and wrappers. The rebuilding flag keeps two builds from overlapping, and
 * builtWithAdsAllowed records the answer the present units were made for.
 */
#include "korvet/adsmodule/Ads.h"

#include "korvet/ads/AdmobMediation.h"
#include "korvet/ads/MediationFactory.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/native/Native.h"
#include "korvet/playerdata/inventory/IInventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/playerdata/vip/IVipStatus.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <algorithm>
#include <stdexcept>

namespace korvet {

namespace {

// A module that was not supplied counts as done, so the start-up does not wait for it.
template <class T>
bool IsDone(const Dependency<T>& module) { return !module || IsFinished(module->Status()); }

} // namespace

// Starts with a default config, so the pointer can be followed before the real values are filled
// in.
Ads::Ads() : config(std::make_shared<AdsConfig>()) {}

Ads::~Ads() = default;

// This and the three accessors below return null while there is no module or its wrappers are not
// built. A rebuild destroys the wrappers, so callers should fetch the pointer again after
// WrappersBuilt and not store it.
FooterAd* Ads::Footer()
{
    Ads* ads = Instance();
    return ads ? ads->footerAd.get() : nullptr;
}

MrecAd* Ads::Mrec()
{
    Ads* ads = Instance();
    return ads ? ads->mrecAd.get() : nullptr;
}

InterstitialAd* Ads::Interstitial()
{
    Ads* ads = Instance();
    return ads ? ads->interstitialAd.get() : nullptr;
}

RewardedAd* Ads::Rewarded()
{
    Ads* ads = Instance();
    return ads ? ads->rewardedAd.get() : nullptr;
}

void Ads::OnSingletonReady() { stats = std::make_unique<AdsStats>(*this); }

void Ads::OnDestruction()
{
    // The handlers capture this object, so they are taken off before it goes away.
    if (_inventory) _inventory->InventoryChanged().Remove(inventoryToken);
    if (_vipStatus) _vipStatus->OnVipGranted().Remove(vipToken);
    if (remote) remote->OnConfigReady().Remove(configToken);
    if (ConsentManager* consent = ConsentManager::Instance()) {
        consent->OnConsentGiven.Remove(givenToken);
        consent->OnConsentWithdrawn.Remove(withdrawnToken);
    }
    if (mediation) mediation->Cleanup();
}

void Ads::SetStatusFromOutside(ModuleStatus)
{
    throw std::runtime_error("Cannot do SetStatusFromOutside. Module Ads uses UseInternal Status");
}

// ---- Configuration ------------------------------------------------------------------------------

std::shared_ptr<AdsConfig> Ads::FillConfig(const AppDeclinationManager& declinationManager, const IRemoteConfigSystem* remoteConfigSystem)
{
    // A missing platform asset is replaced by a default one. They are static because the call
    // below takes references to them.
    static const AppDeclinationAndroid noAndroid;
    static const AppDeclinationIOS noIos;
    return FillConfig(declinationManager.Android ? *declinationManager.Android : noAndroid,
                      declinationManager.IOS ? *declinationManager.IOS : noIos, remoteConfigSystem);
}

std::shared_ptr<AdsConfig> Ads::FillConfig(const AppDeclinationAndroid& android, const AppDeclinationIOS& ios,
                                           const IRemoteConfigSystem* remoteConfigSystem)
{
    auto result = std::make_shared<AdsConfig>();
    if (remoteConfigSystem) {
        try {
            if (auto record = remoteConfigSystem->GetValue<AdsConfigRemote>("AdsConfig")) result->Remote = *record;
        } catch (const std::exception& e) {
            Logger::LogWarning(std::string("Ads: the remote record AdsConfig does not read, defaults used: ") + e.what());
            // A record that cannot be read leaves the remote part at its defaults; the rest of the
            // config is still filled from the assets.
            result->Remote = AdsConfigRemote{};
        }
    }
    // The shared values come from the Android asset on every platform.
    result->AmazonId = android.AmazonId;
    // Without the request flag the Amazon id keeps its default, for the footer here and for the
    // interstitial below.
    if (android.RequestAmazonFooter) result->AmazonFooterId = Native::IsPhone() ? android.AmazonFooterPhoneId : android.AmazonFooterTabletId;
    if (android.RequestAmazonInterstitial) result->AmazonInterstitialId = android.AmazonInterstitialId;
    result->IsAmazonTestModeEnabled = android.IsAmazonTestModeEnabled;
    result->IsRewardedVideoEnabled = android.IsRewardedVideoEnabled;
    result->SmaatoPublisherId = android.SmaatoAdID;
    result->ShowFooterOnInitialize = android.ShowFooterOnAdModuleReady;

    // The desktop runs the Android mediation, so it takes the Android ids.
    if (Native::IsAndroid() || Native::IsDesktop()) {
        result->BannerUnitId = android.AndroidBannerAdUnit;
        result->MrecUnitId = android.AndroidMediumRectAdUnit;
        result->InterstitialId = android.AndroidInterstitialAdUnit;
        result->RewardedId = android.AndroidRewardedVideoAdUnit;
        result->FastRewardedId = android.AndroidFastRewardedVideoAdUnit;
    } else if (Native::IsIos()) {
        result->AmazonContentUrl = ios.AmazonContentUrl;
        const bool tablet = Native::IsTablet();
        result->BannerUnitId = tablet ? ios.IPadBannerAdUnit : ios.IPhoneBannerAdUnit;
        result->MrecUnitId = tablet ? ios.IPadMediumRectAdUnit : ios.IPhoneMediumRectAdUnit;
        result->InterstitialId = tablet ? ios.IPadInterstitialAdUnit : ios.IPhoneInterstitialAdUnit;
        result->RewardedId = tablet ? ios.IPadRewardedAdUnit : ios.IPhoneRewardedVideoAdUnit;
        result->FastRewardedId = tablet ? ios.IPadFastRewardedVideoAdUnit : ios.IPhoneFastRewardedVideoAdUnit;
    }
    return result;
}

// Puts a new config object in place and leaves the old one untouched, so whoever was given the
// earlier pointer does not see the new values.
void Ads::ApplyRemoteConfig()
{
    config = FillConfig(*androidDeclination, *iosDeclination, remote.Get());
    _showFooterOnInitialize = config->ShowFooterOnInitialize;
}

// ---- Start-up -----------------------------------------------------------------------------------

void Ads::Initialize(const AppDeclinationAndroid& android, const AppDeclinationIOS& ios, IRemoteConfigSystem* remoteConfigSystem,
                     IVipStatus* vipStatus, IInventory* inventory, const ICustomEventLib* customEvents,
                     const IModuleStatus* attManager, std::optional<KorvetConfig> korvetConfig)
{
    _vipStatus = vipStatus;
    _inventory = inventory;
    _customEvents = customEvents;
    _attManager = attManager;
    _korvetConfig = std::move(korvetConfig);
    // Only the addresses are kept, and ApplyRemoteConfig may read them much later, so both assets
    // must outlive this module's use of them.
    androidDeclination = &android;
    iosDeclination = &ios;
    remote = remoteConfigSystem;
    status = ModuleStatus::Initializing;

    if (!remote || remote->InitialFetchDone()) {
        ApplyRemoteConfig();
    } else {
        configToken = remote->OnConfigReady().Add([this] {
            remote->OnConfigReady().Remove(configToken);
            ApplyRemoteConfig();
        });
    }
    // VIP and inventory events may arrive before the set-up is complete; OnAdsAllowedMaybeChanged
    // ignores them until then.
    if (_vipStatus) vipToken = _vipStatus->OnVipGranted().Add([this](const std::string&) { OnAdsAllowedMaybeChanged(); });
    if (_inventory) inventoryToken = _inventory->InventoryChanged().Add([this] { OnAdsAllowedMaybeChanged(); });
    if (ConsentManager* consent = ConsentManager::Instance()) {
        givenToken = consent->OnConsentGiven.Add([this](ConsentType type) { OnConsentGiven(type); });
        withdrawnToken = consent->OnConsentWithdrawn.Add([this](ConsentType type) { OnConsentWithdrawn(type); });
    }
    StartRoutine(WaitAndSetup());
}

// VIP first (when given), then the tracking-permission gate; each may finish in any status.
engine::Routine Ads::WaitAndSetup()
{
    engine::WaitUntil vipDone{[this] { return IsDone(_vipStatus); }};
    co_await std::move(vipDone);
    engine::WaitUntil gateDone{[this] { return IsDone(_attManager); }};
    co_await std::move(gateDone);
    co_await SetupMediation();
}

// Creates the mediation, its units and the wrappers, then announces them. If the mediation cannot
// be created, the routine ends in the Error status with no wrappers, and later changes of VIP or
// inventory rebuild nothing.
engine::Routine Ads::SetupMediation()
{
    if (mediation) mediation->Cleanup();
    try {
        mediation = MediationFactory::CreateMediation(config);
    } catch (const std::exception& e) {
        Logger::LogError(std::string("Ads: ") + e.what());
        sdk::CrashReporting::RecordException("Exception", std::string("Ads initialization: ") + e.what());
        mediation.reset();
        status = ModuleStatus::Error;
        co_return;
    }
    // Recorded before the wait, so a change during the creation can be noticed by comparing with
    // it afterwards.
    builtWithAdsAllowed = AreAdsAllowed();
    rebuilding = true;   // a change of the answer meanwhile waits for the wrappers
    co_await mediation->CreateAdUnits(builtWithAdsAllowed);
    SetupAds();
    rebuilding = false;
    FinalizeModule();
    // Changes that arrived while the flag was set were ignored, so the answer is checked once
    // more. This works only after the flag is cleared and the status is Ready.
    OnAdsAllowedMaybeChanged();
}

// Builds a fresh set of wrappers over the mediation's present units. It must run after the units
// are created, and again after each rebuild, because new wrappers have neither the event handlers
// nor the consent ban.
void Ads::SetupAds()
{
    std::shared_ptr<AdsUi> adsUi;
    // The loading screen is made only when there is both a fast rewarded id and a template for it;
    // otherwise the rewarded wrapper gets a null pointer.
    if (!config->FastRewardedId.empty() && _korvetConfig && !_korvetConfig->Templates.FastRewardedLoadingScreen.empty())
        adsUi = std::make_shared<AdsUi>(_korvetConfig->Templates.FastRewardedLoadingScreen);
    footerAd = std::make_unique<FooterAd>(mediation->FooterBanner());
    interstitialAd = std::make_unique<InterstitialAd>(mediation->Interstitial(), _customEvents, config);
    rewardedAd = std::make_unique<RewardedAd>(mediation->RewardedVideo(), adsUi);
    mrecAd = std::make_unique<MrecAd>(mediation->MediumRect());
    // The old wrappers are gone and their hidden events can no longer lower the count, so it
    // starts at zero.
    fullScreenShows = 0;
    SetDefaultAdBans();
    ApplyConsentBan();
}

// Ties the wrappers together: a shown rectangle bans the footer, and a shown interstitial or
// rewarded ad bans both. Call it once for each new set of wrappers, as a second call would add the
// handlers again and count each full-screen show twice.
void Ads::SetDefaultAdBans()
{
    mrecAd->OnAdShown.Add([this] { footerAd->AddVisibilityBan(_mRecAdVisibilityBan); });
    mrecAd->OnAdHidden.Add([this] { footerAd->RemoveVisibilityBan(_mRecAdVisibilityBan); });
    auto shown = [this] {
        ++fullScreenShows;
        footerAd->AddVisibilityBan(_fullscreenAdVisibilityBan);
        mrecAd->AddVisibilityBan(_fullscreenAdVisibilityBan);
    };
    auto hidden = [this] {
        // A hidden event without its shown event must not make the count negative: from 0 it gives
        // max(0, -1), which is 0. At -1 the next show would raise it only to 0, and a rebuild
        // could start under an open advert.
        fullScreenShows = std::max(0, fullScreenShows - 1);
        footerAd->RemoveVisibilityBan(_fullscreenAdVisibilityBan);
        mrecAd->RemoveVisibilityBan(_fullscreenAdVisibilityBan);
    };
    interstitialAd->OnAdShown.Add(shown);
    interstitialAd->OnAdHidden.Add(hidden);
    rewardedAd->OnAdShown.Add(shown);
    rewardedAd->OnAdHidden.Add(hidden);
}

// The footer stays hidden while the GDPR consent is withdrawn, also when that happened before the
// wrappers were built (an earlier run, or during start-up). It follows the recorded answer: a
// player who accepted the terms under other rules and then moved into Europe has no GDPR record
// and was never asked, so nothing bans the footer (the mediation asks for adverts without
// personal data, as consent reads false); a withdrawal under any rules bans it.
void Ads::ApplyConsentBan()
{
    const ConsentManager* consent = ConsentManager::Instance();
    const IConsentProvider* provider = consent ? consent->CurrentProvider() : nullptr;
    if (provider && provider->GetConsentType() == ConsentType::Gdpr && !provider->IsConsentGiven() &&
        ConsentManager::WasConsentWithdrawn())
        footerAd->AddVisibilityBan(_gdprAdVisibilityBan);
}

// The status is set first, so listeners of WrappersBuilt already see a ready module. The footer
// comes last, so bans those listeners add are in place before it is asked to show.
void Ads::FinalizeModule()
{
    status = ModuleStatus::Ready;
    WrappersBuilt.Invoke();
    if (_showFooterOnInitialize && footerAd) footerAd->Show();
}

// ---- Adverts switched off and on ----------------------------------------------------------------

bool Ads::AreAdsDisabledByItem() const
{
    return _inventory && InventoryAdsExtension::HasNoAdsItem(*_inventory.Get());
}

// VIP counts only while its module is Ready; one that finished in another status does not switch
// adverts off.
bool Ads::AreAdsDisabledByVip() const
{
    return _vipStatus && _vipStatus->Status() == ModuleStatus::Ready && _vipStatus->IsNoAds();
}

void Ads::OnAdsAllowedMaybeChanged()
{
    // Before the set-up the mediation does not exist; the set-up reads the answer itself.
    if (!mediation || rebuilding || status != ModuleStatus::Ready) return;
    // Most inventory changes do not touch the answer, and then the units stay as they are.
    if (AreAdsAllowed() == builtWithAdsAllowed) return;
    // Set before the routine starts, so further events do not start a second one; the running loop
    // reads the new answer itself.
    rebuilding = true;
    StartRoutine(ReinitializeAds());
}

bool Ads::IsOwnBan(const AdVisibilityBan* ban) const
{
    return ban == &_mRecAdVisibilityBan || ban == &_fullscreenAdVisibilityBan || ban == &_gdprAdVisibilityBan;
}

// Repeats until the units match the present answer. Say they were built with true and the answer
// turns false: the first pass builds for false. If it turns true again during that wait, the
// second pass finds true against false and builds again, and the third finds them equal and
// leaves.
engine::Routine Ads::ReinitializeAds()
{
    while (true) {
        // Never under an open advert: its unit would be destroyed and its reward lost.
        engine::WaitWhile fullScreen{[this] { return fullScreenShows > 0; }};
        co_await std::move(fullScreen);
        const bool allowed = AreAdsAllowed();
        if (allowed == builtWithAdsAllowed) break;
        // What the game holds passes over: its wish to see the footer and its own bans.
        const bool footerWanted = footerAd && footerAd->UnitWantsToBeShown;
        // The module's own bans are left out because the new wrappers get them afresh: SetupAds
        // sets the consent ban, and the other two follow the shown events. The rest are kept as
        // plain pointers across the wait, so their owners must keep the ban objects alive.
        std::vector<const AdVisibilityBan*> footerBans, mrecBans;
        if (footerAd)
            for (const AdVisibilityBan* ban : footerAd->VisibilityBans())
                if (!IsOwnBan(ban)) footerBans.push_back(ban);
        if (mrecAd)
            for (const AdVisibilityBan* ban : mrecAd->VisibilityBans())
                if (!IsOwnBan(ban)) mrecBans.push_back(ban);
        // Hiding comes before the bans are lifted; otherwise removing the last ban could bring up
        // an advert that is about to be replaced.
        if (footerAd) footerAd->Hide();
        if (mrecAd) mrecAd->Hide();
        if (footerAd) footerAd->RemoveAllVisibilityBans();
        if (mrecAd) mrecAd->RemoveAllVisibilityBans();
        // Set before the wait, so the next pass compares against what is being built now.
        builtWithAdsAllowed = allowed;
        co_await mediation->RecreateAdUnits(allowed);
        SetupAds();
        // The game's bans return before Show, so a banned footer does not appear for a moment.
        for (const AdVisibilityBan* ban : footerBans) footerAd->AddVisibilityBan(*ban);
        for (const AdVisibilityBan* ban : mrecBans) mrecAd->AddVisibilityBan(*ban);
        if (footerWanted) footerAd->Show();
        // Tells those who hold or listen to the old wrappers to fetch the new ones.
        WrappersBuilt.Invoke();
    }
    // There is no wait between the last check and this line, so a change cannot slip in unseen
    // between them.
    rebuilding = false;
}

// ---- Consent ------------------------------------------------------------------------------------

void Ads::OnConsentGiven(ConsentType type)
{
    if (type == ConsentType::Gdpr && footerAd) footerAd->RemoveVisibilityBan(_gdprAdVisibilityBan);
}

// Only the GDPR answer affects the footer here. A withdrawal before the wrappers exist is picked
// up by ApplyConsentBan when they are built.
void Ads::OnConsentWithdrawn(ConsentType type)
{
    if (type == ConsentType::Gdpr && footerAd) footerAd->AddVisibilityBan(_gdprAdVisibilityBan);
}

// ---- Bans and readings --------------------------------------------------------------------------

void Ads::AddVisibilityBanOnAds(const AdVisibilityBan& ban)
{
    // Bans are stored in the wrappers alone, so a call before they are built has no effect; add
    // the ban after WrappersBuilt in that case.
    if (footerAd) footerAd->AddVisibilityBan(ban);
    if (mrecAd) mrecAd->AddVisibilityBan(ban);
}

void Ads::RemoveVisibilityBanOnAds(const AdVisibilityBan& ban)
{
    if (footerAd) footerAd->RemoveVisibilityBan(ban);
    if (mrecAd) mrecAd->RemoveVisibilityBan(ban);
}

std::string Ads::MediationName() const
{
    if (!mediation) return "No Mediation";
    const std::string name = mediation->MediationName();
    return name.empty() ? "No Mediation" : name;
}

bool Ads::IsFooterVisible() const
{
    // Asks the unit and not the wrapper, so this is what is on the screen, not what the game has
    // requested.
    return mediation && mediation->FooterBanner() && mediation->FooterBanner()->CurrentlyVisible();
}

bool Ads::IsMrecVisible() const
{
    return mediation && mediation->MediumRect() && mediation->MediumRect()->CurrentlyVisible();
}

float Ads::FooterHeightInPixels() const
{
    // Zero means there is nothing to leave room for: no mediation, no unit, or an empty unit,
    // whose size is zero.
    if (!mediation || !mediation->FooterBanner()) return 0.0f;
    return mediation->FooterBanner()->AdSizeInPixels().y;
}

// Cleans up the old mediation and takes over the new one. The wrappers are not rebuilt here and
// keep the units they were made with.
void Ads::ReplaceMediation(std::shared_ptr<IAdsMediation> replacement)
{
    if (mediation) mediation->Cleanup();
    mediation = std::move(replacement);
}

} // namespace korvet

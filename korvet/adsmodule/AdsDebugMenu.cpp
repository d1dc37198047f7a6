/*
 * Builds the testers' page from two kinds of parts: static text functions that read the running
 * module, its mediation, its statistics and the event hub, and actions that drive the wrappers.
 * BuildPage ties both to controls as callbacks, so the values are read when a callback runs and
 * not when the page is built. Everything starts from RunningAds(), and with no module the texts
 * come back short or empty and the actions do nothing. The only state kept here is the test
 * rectangle's position, which Move changes and ShowMrecAtCustomPosition reads.
 */
#include "korvet/adsmodule/AdsDebugMenu.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "korvet/ads/AdmobMediation.h"
#include "korvet/ads/AdmobMediationTestWithoutAmazon.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "sdk/ads/MobileAds.h"

#include <sstream>

namespace korvet {

namespace {

// Null while no module exists. The static accessors such as Ads::Footer() create the module on
// first use, so callers test this first; otherwise merely opening the page could bring the module
// into being.
Ads* RunningAds() { return Ads::UnsafeInstance(); }

// Stream formatting keeps up to six significant digits and drops trailing zeros: 0.5 reads "0.5",
// where std::to_string would give "0.500000".
std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string ResponseInfo(const std::optional<std::string>& info) { return "Response: Adapter: " + info.value_or("N/A"); }

} // namespace

// ---- Texts ----------------------------------------------------------------------------------------

std::string AdsDebugMenu::InfoText()
{
    const Ads* ads = RunningAds();
    if (!ads) return DebugColorHelper::Gray("STATUS: Ads module not instantiated");
    // A module can exist before it has a mediation, so the two states get separate messages and
    // everything below may rely on both pointers.
    const IAdsMediation* mediation = ads->Mediation();
    if (!mediation) return DebugColorHelper::Gray("STATUS: Mediation not initialized");
    std::string text;
    UiUtility::AppendValue(text, "Mediation", ads->MediationName());
    const auto mrec = mediation->MediumRect();
    // The loaded state comes from the mediation's own unit, whereas visibility further down is
    // asked of the module. A loaded rectangle may therefore well be reported as not visible. The
    // response info is read only once the unit is known to exist and be loaded.
    const bool mrecLoaded = mrec && mrec->IsLoaded();
    UiUtility::AppendValue(text, "MRec Available", mrecLoaded);
    if (mrecLoaded) UiUtility::AppendValue(text, "MRec info", ResponseInfo(mrec->LatestAdResponseInfo()));
    UiUtility::AppendValue(text, "MRec Visible", ads->IsMrecVisible());
    // Unlike the other three placements, availability is asked of the wrapper here, not of the
    // mediation's unit. The wrapper is null until the module has built it, which counts as not
    // available.
    const RewardedAd* rewarded = Ads::Rewarded();
    const bool rewardedLoaded = rewarded && rewarded->IsAvailable();
    UiUtility::AppendValue(text, "RewardedVideo Available", rewardedLoaded);
    // Availability came from the wrapper and says nothing about this pointer, so the mediation's
    // unit needs its own null test before its adapter name is read.
    if (rewardedLoaded && mediation->RewardedVideo())
        UiUtility::AppendValue(text, "RewardedVideo info",
                               "Response: N/A, Adapter: " + mediation->RewardedVideo()->MediationAdapterClassName().value_or(""));
    const auto footer = mediation->FooterBanner();
    const bool footerLoaded = footer && footer->IsLoaded();
    UiUtility::AppendValue(text, "Footer Available", footerLoaded);
    if (footerLoaded) UiUtility::AppendValue(text, "Footer info", ResponseInfo(footer->LatestAdResponseInfo()));
    UiUtility::AppendValue(text, "Footer Visible", ads->IsFooterVisible());
    const auto interstitial = mediation->Interstitial();
    const bool interstitialLoaded = interstitial && interstitial->IsLoaded();
    UiUtility::AppendValue(text, "Interstitial Available", interstitialLoaded);
    if (interstitialLoaded) UiUtility::AppendValue(text, "Interstitial info", ResponseInfo(interstitial->LatestAdResponseInfo()));
    return DebugColorHelper::Gray(text);
}

std::string AdsDebugMenu::StatsText()
{
    Ads* ads = RunningAds();
    if (!ads) return {};
    AdsStats& stats = ads->Stats();
    std::string text;
    UiUtility::AppendValue(text, "ImpressionsOfAllAds", stats.GetImpressionsOfAllAds());
    UiUtility::AppendValue(text, "DesiredImpressionOfAllAds", stats.GetDesiredImpressionOfAllAds());
    UiUtility::AppendValue(text, "SuccessShowRatioOfAllAds", stats.GetSuccessShowRatioOfAllAds());
    // The footer has no entry here, so it gets no breakdown of its own. A further kind needs only
    // another pair, since the loop derives its three labels from the name.
    const std::pair<KVAdType, const char*> kinds[] = {
        {KVAdType::Interstitial, "Interstitial"}, {KVAdType::MediumRect, "MediumRect"}, {KVAdType::RewardedVideo, "Rewarded"}};
    for (const auto& [type, name] : kinds) {
        text += "\n";
        UiUtility::AppendValue(text, std::string(name) + " Impressions", stats.GetTotalImpressionsOfAdType(type));
        UiUtility::AppendValue(text, std::string(name) + " Desired Impressions", stats.GetTotalDesiredImpressionsOfAdType(type));
        UiUtility::AppendValue(text, std::string(name) + " Show Ratio", stats.GetSuccessShowRatioOfAdType(type));
    }
    return DebugColorHelper::Gray(text);
}

std::string AdsDebugMenu::ConfigsText()
{
    const Ads* ads = RunningAds();
    if (!ads) return {};
    const AdsConfigRemote& remote = ads->Config()->Remote;
    std::string text = "Interstitial Probabilities:\n";
    const std::pair<const char*, InterstitialShowEvent> points[] = {
        {"NewGame", InterstitialShowEvent::NewGame},
        {"EndGameBeforeResults", InterstitialShowEvent::EndGameBeforeResults},
        {"EndGameAfterResults", InterstitialShowEvent::EndGameAfterResults},
        {"BackFromBackground", InterstitialShowEvent::BackFromBackground},
        {"CloseMenu", InterstitialShowEvent::CloseMenu},
        {"EndRoundBeforeResults", InterstitialShowEvent::EndRoundBeforeResults},
        {"EndRoundAfterResults", InterstitialShowEvent::EndRoundAfterResults},
        {"BackToMainMenu", InterstitialShowEvent::BackToMainMenu},
    };
    // Each show point is looked up in the resolved configuration, so the figures are the defaults
    // when no remote record could be read.
    for (const auto& [name, point] : points) text += std::string(name) + ": " + Number(remote.GetInterstitialProbability(point)) + "\n";
    return text;
}

std::string AdsDebugMenu::EventsText()
{
    const EventManager* hub = EventManager::Instance();
    if (!hub) return {};
    std::string text;
    // The counters are copied into the table as plain numbers on each call, giving a snapshot.
    // Every row must have six entries because the array is rectangular; shorter groups are padded
    // with null names, which the loop below skips. The interstitial row, for example, has three
    // counters and three pads.
    const std::pair<const char*, int> groups[][6] = {
        {{"rewardedVideoReady", hub->RewardedVideoReady}, {"desiredImpressionRewardedVideo", hub->DesiredImpressionRewardedVideo},
         {"impressionRewardedVideo", hub->ImpressionRewardedVideo}, {"impressionFastRewardedVideo", hub->ImpressionFastRewardedVideo},
         {"rewardUser", hub->RewardUser}, {"rewardCancelled", hub->RewardCancelled}},
        {{"desiredImpressionInterstitial", hub->DesiredImpressionInterstitial}, {"impressionInterstitial", hub->ImpressionInterstitial},
         {"clickInterstitial", hub->ClickInterstitial}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}},
        {{"impressionMrec", hub->ImpressionMrec}, {"clickMrec", hub->ClickMrec}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}},
        {{"impressionBanner", hub->ImpressionBanner}, {"clickBanner", hub->ClickBanner}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}},
        {{"showFullScreenBanner", hub->ShowFullScreenBanner}, {"closeFullScreenBanner", hub->CloseFullScreenBanner},
         {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}},
    };
    for (std::size_t g = 0; g < std::size(groups); ++g) {
        // The blank line goes between groups, so none stands before the first.
        if (g > 0) text += "\n";
        for (const auto& [name, value] : groups[g])
            if (name) UiUtility::AppendValue(text, name, value);
    }
    text += "\n\n\n";
    return DebugColorHelper::Gray(text);
}

std::string AdsDebugMenu::UnitIdsText()
{
    if (!RunningAds()) return {};
    std::string text;
    const std::pair<const char*, const IAdWrapper*> wrappers[] = {
        {"Footer", Ads::Footer()}, {"MediumRect", Ads::Mrec()}, {"Interstitial", Ads::Interstitial()}, {"Rewarded", Ads::Rewarded()}};
    // Before the module has built its wrappers all four pointers are null and only the closing
    // line break remains.
    for (const auto& [name, wrapper] : wrappers)
        if (wrapper) text += "<b>ID of " + std::string(name) + "</b> " + wrapper->AdUnitId() + "\n";
    text += "\n";
    return text;   // the units here expose no Amazon identifiers
}

std::string AdsDebugMenu::BansText()
{
    if (!RunningAds()) return {};
    std::string text;
    if (const FooterAd* footer = Ads::Footer()) {
        text += "<b>Footer</b>\n";
        for (const AdVisibilityBan* ban : footer->VisibilityBans()) text += ban->ToString() + "\n";
    }
    if (const MrecAd* mrec = Ads::Mrec()) {
        text += "<b>MRec</b>\n";
        for (const AdVisibilityBan* ban : mrec->VisibilityBans()) text += ban->ToString() + "\n";
    }
    return text;
}

// ---- Actions: each looks up the wrapper of the moment ----------------------------------------------

void AdsDebugMenu::ShowFooter()
{
    // The lookup gives null both when no module runs and when its wrappers are not built yet, and
    // in either case the press has no effect. The other actions use the same pattern.
    if (FooterAd* footer = RunningAds() ? Ads::Footer() : nullptr) footer->Show();
}

void AdsDebugMenu::HideFooter()
{
    if (FooterAd* footer = RunningAds() ? Ads::Footer() : nullptr) footer->Hide();
}

void AdsDebugMenu::RemoveFooterBans()
{
    if (FooterAd* footer = RunningAds() ? Ads::Footer() : nullptr) footer->RemoveAllVisibilityBans();
}

bool AdsDebugMenu::ShowMrecAtCustomPosition()
{
    MrecAd* mrec = RunningAds() ? Ads::Mrec() : nullptr;
    // False covers both a missing wrapper and a request that the wrapper turned down.
    return mrec && mrec->Show(_x, _y, true);
}

void AdsDebugMenu::HideMrec()
{
    if (MrecAd* mrec = RunningAds() ? Ads::Mrec() : nullptr) mrec->Hide();
}

void AdsDebugMenu::RemoveMrecBans()
{
    if (MrecAd* mrec = RunningAds() ? Ads::Mrec() : nullptr) mrec->RemoveAllVisibilityBans();
}

bool AdsDebugMenu::ShowRewarded()
{
    RewardedAd* rewarded = RunningAds() ? Ads::Rewarded() : nullptr;
    if (!rewarded) return false;
    // The callbacks only write to the log, so a test view grants nothing by itself. They capture
    // nothing, which lets them run after this page has gone.
    RewardedAd::RewardedActions actions;
    actions.OnRewardUser = [] { Logger::Log("Should reward the user"); };
    actions.OnAdCancelled = [] { Logger::Log("Do not reward user"); };
    actions.OnAdShown = [](bool isFast) { Logger::Log(std::string("Reward User from ") + (isFast ? "Fast" : "Normal") + " rewarded"); };
    actions.OnAdClosed = [](bool isFast) { Logger::Log(std::string(isFast ? "Fast" : "Normal") + " rewarded ad closed"); };
    actions.OnFastAdFailed = [] { Logger::Log("Fast rewarded ad timed out"); };
    return rewarded->Show(std::move(actions));
}

bool AdsDebugMenu::ShowInterstitial()
{
    InterstitialAd* interstitial = RunningAds() ? Ads::Interstitial() : nullptr;
    return interstitial && interstitial->Show(100.0f, [] {});
}

bool AdsDebugMenu::ShowMrecInTheMiddle()
{
    MrecAd* mrec = RunningAds() ? Ads::Mrec() : nullptr;
    // Takes the place from the current screen size and leaves _x and _y alone: a 1080 by 1920
    // screen gives 540, 960. A later show at the custom position still uses the stored values.
    return mrec && mrec->Show(engine::Screen::Width() / 2, engine::Screen::Height() / 2, true);
}

// Changes the stored position only; a rectangle already on screen stays put until it is shown
// again at the custom position. Two presses of up and one of right from the start give x 10, y 20.
// There is no clamping, so values may turn negative or leave the screen.
void AdsDebugMenu::Move(int dx, int dy)
{
    _x += dx;
    _y += dy;
}

void AdsDebugMenu::RecreateWithTestMediation()
{
    Ads* ads = RunningAds();
    if (!ads) return;
    auto test = std::make_shared<AdmobMediationTestWithoutAmazon>();
    // The module gets the new mediation before its units exist, so between this call and the end
    // of the routine the page can report units as missing or not loaded.
    ads->ReplaceMediation(test);
    test->Initialize();
    // The routine is started on the module, not on this page. Passing the module's present answer
    // makes the test units follow the same no-ads rule as the real ones.
    ads->StartRoutine(test->CreateAdUnits(ads->AreAdsAllowed()));
}

// ---- Page -----------------------------------------------------------------------------------------

void AdsDebugMenu::BuildPage()
{
    // Button callbacks drop the bool that some actions return, so a refused show gives no message
    // here. Those that capture this rely on the page outliving its controls.
    AddButton("Google Test Mediation Suite", [] { sdk::ads::MobileAds::OpenTestSuite(); });
    AddButton("Show Footer", [this] { ShowFooter(); });
    AddButton("Hide footer", [this] { HideFooter(); });
    AddButton("Remove all Footer visibility bans", [this] { RemoveFooterBans(); });
    AddButton("Show mrec at custom x,y", [this] { ShowMrecAtCustomPosition(); });
    AddButton("Hide mrec", [this] { HideMrec(); });
    AddButton("Remove all Mrec visibility bans", [this] { RemoveMrecBans(); });
    AddButton("Show Rewarded", [this] { ShowRewarded(); });
    AddButton("Show Interstitial", [this] { ShowInterstitial(); });
    AddLongText("Mrec Tests", [this] { return "x: " + std::to_string(_x) + " y: " + std::to_string(_y); });
    AddButton("Show mrec on middle of screen with pixels", [this] { ShowMrecInTheMiddle(); });
    // The vertical position counts from the bottom of the screen, so up adds and down subtracts.
    AddButton("Move mrec up", [this] { Move(0, 10); });
    AddButton("Move mrec down", [this] { Move(0, -10); });
    AddButton("Move mrec right", [this] { Move(10, 0); });
    AddButton("Move mrec left", [this] { Move(-10, 0); });
    // The text functions are handed over as callables, not as finished strings, so the menu can
    // ask for fresh values. They are static and need no page pointer.
    AddLongText("", [] { return InfoText(); });
    AddLongText("Stats", [] { return StatsText(); });
    AddLongText("Configs", [] { return ConfigsText(); });
    AddLongText("Events", [] { return EventsText(); });
    AddLongText("Current Ad Unit Ids", [] { return UnitIdsText(); });
    AddLongText("Ad Bans", [] { return BansText(); });
}

void AdsDebugMenu::OnDisable()
{
    // Leaving the page switches off the menu's placeholder for the rectangle. Both the menu and
    // the placeholder may already be gone, for instance during shut-down, hence the two tests.
    if (DebugMenuSystem* system = menuSystem.Get())
        if (engine::RectTransform* placeholder = system->MrecPlaceholder.Get()) placeholder->GetGameObject().SetActive(false);
}

void RegisterAdsDebugPage() { DebugMenuPageRegistry::Register<AdsDebugMenu>("AdsDebugMenu"); }

} // namespace korvet

#include "korvet/crosspromo/CrossPromoServices.h"

#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/native/Native.h"
#include "sdk/analytics/Analytics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace korvet {

namespace {

std::string Campaign(CrossPromoMediaTypes media)
{
    // A medium without a campaign of its own counts as unknown.
    const char* suffix = CampaignSuffix(media);
    return OwnApp::BundleIdentifier() + (suffix ? suffix : CampaignSuffix(CrossPromoMediaTypes::Unknown));
}

// Event parameters shared by impression and click. The keys "media" and "compaign" carry the same
// campaign string, and "trackID" is present on iOS alone, so a consumer must not expect it
// elsewhere.
nlohmann::json ResourceParameters(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media)
{
    nlohmann::ordered_json parameters;
    if (Native::IsIos()) parameters["trackID"] = trackId;
    parameters["appID"] = appId;
    parameters["media"] = Campaign(media);
    parameters["compaign"] = Campaign(media);
    return nlohmann::json::parse(parameters.dump());
}

void OpenStore(const std::string& appId)
{
    UrlOpener::Open(StorePage::Url(appId, OwnApp::BundleIdentifier()));
}

// Returns the slot itself, not the object, so that Analytics() can fill it and ResetForTests() can
// empty it. It starts out null.
std::unique_ptr<RecordingCrossPromoAnalytics>& AnalyticsStandIn()
{
    static std::unique_ptr<RecordingCrossPromoAnalytics> standIn;
    return standIn;
}

std::unique_ptr<RecordingCrossPromoAds>& AdsStandIn()
{
    static std::unique_ptr<RecordingCrossPromoAds> standIn;
    return standIn;
}

// Bans are a set keyed by address, not a count: adding the same ban twice stores it once, and a
// single removal releases it. Two equal but distinct ban objects are held separately.
void Add(std::vector<const AdVisibilityBan*>& bans, const AdVisibilityBan& ban)
{
    if (std::find(bans.begin(), bans.end(), &ban) == bans.end()) bans.push_back(&ban);
}

// Removing a ban that is not held changes nothing.
void Remove(std::vector<const AdVisibilityBan*>& bans, const AdVisibilityBan& ban)
{
    bans.erase(std::remove(bans.begin(), bans.end(), &ban), bans.end());
}

} // namespace

void RecordingCrossPromoAnalytics::CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId,
                                                                    CrossPromoMediaTypes media)
{
    calls.push_back({"kv_cp_impression", appId, trackId, "", media, false});
    sdk::Analytics::LogEvent("kv_cp_impression", ResourceParameters(appId, trackId, media));
}

void RecordingCrossPromoAnalytics::CrossPromotionResourceClick(const std::string& appId, const std::string& trackId,
                                                               CrossPromoMediaTypes media, bool openStore)
{
    calls.push_back({"kv_cp_click", appId, trackId, "", media, openStore});
    // The store page is looked up by track id on iOS, where the app id is a URL scheme, and by
    // package name elsewhere. With openStore false the click is still recorded and logged.
    if (openStore) OpenStore(Native::IsIos() ? trackId : appId);
    sdk::Analytics::LogEvent("kv_cp_click", ResourceParameters(appId, trackId, media));
}

void RecordingCrossPromoAnalytics::CrossPromotionStoreImpression(const std::string& appId, const std::string& openedFrom)
{
    // The medium and openStore are left out here and take their defaults, Unknown and false; this
    // matters when comparing whole calls with ==.
    calls.push_back({"kv_cp_store_app_impression", appId, "", openedFrom});
    sdk::Analytics::LogEvent("kv_cp_store_app_impression", {{"appID", appId}, {"opened_from", openedFrom}});
}

void RecordingCrossPromoAnalytics::CrossPromotionStoreClick(const std::string& appId, const std::string& openedFrom)
{
    calls.push_back({"kv_cp_store_app_click", appId, "", openedFrom});
    OpenStore(appId);
    sdk::Analytics::LogEvent("kv_cp_store_app_click", {{"appID", appId}, {"opened_from", openedFrom}});
}

void RecordingCrossPromoAnalytics::CrossPromotionStoreShow(const std::string& openedFrom)
{
    calls.push_back({"kv_cp_store_show", "", "", openedFrom});
    sdk::Analytics::LogEvent("kv_cp_store_show", {{"opened_from", openedFrom}});
}

void RecordingCrossPromoAnalytics::CrossPromotionStoreShowNoAction(const std::string& openedFrom)
{
    calls.push_back({"kv_cp_store_show_no_action", "", "", openedFrom});
    sdk::Analytics::LogEvent("kv_cp_store_show_no_action", {{"opened_from", openedFrom}});
}

int RecordingCrossPromoAnalytics::Count(const std::string& eventName) const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.name == eventName; }));
}

// These bans go into a list apart from the footer-only one, so the same ban may be held in both,
// and releasing one leaves the other. FooterHidden() turns false once both lists are empty.
void RecordingCrossPromoAds::AddVisibilityBanOnAds(const AdVisibilityBan& ban) { Add(bothBans, ban); }
void RecordingCrossPromoAds::RemoveVisibilityBanOnAds(const AdVisibilityBan& ban) { Remove(bothBans, ban); }

bool RecordingCrossPromoAds::AddFooterBan(const AdVisibilityBan& ban)
{
    if (!hasFooter) return false;
    Add(footerBans, ban);
    return true;
}

bool RecordingCrossPromoAds::RemoveFooterBan(const AdVisibilityBan& ban)
{
    // The check mirrors AddFooterBan. If hasFooter is switched off while a ban is held, the ban
    // stays in footerBans, so keep the flag steady between adding and removing.
    if (!hasFooter) return false;
    Remove(footerBans, ban);
    return true;
}

ICrossPromoAnalytics& CrossPromoServices::Analytics()
{
    if (ICrossPromoAnalytics* installed = ServiceLocator<ICrossPromoAnalytics>::Instance()) return *installed;
    if (!AnalyticsStandIn()) AnalyticsStandIn() = std::make_unique<RecordingCrossPromoAnalytics>();
    return *AnalyticsStandIn();
}

ICrossPromoAds& CrossPromoServices::Ads()
{
    if (ICrossPromoAds* installed = ServiceLocator<ICrossPromoAds>::Instance()) return *installed;
    if (!AdsStandIn()) AdsStandIn() = std::make_unique<RecordingCrossPromoAds>();
    return *AdsStandIn();
}

void CrossPromoServices::ResetForTests()
{
    ServiceLocator<ICrossPromoAnalytics>::ResetForTests();
    ServiceLocator<ICrossPromoAds>::ResetForTests();
    AnalyticsStandIn().reset();
    AdsStandIn().reset();
}

} // namespace korvet

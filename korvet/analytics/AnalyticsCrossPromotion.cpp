// Cross-promotion reports: the attribution SDK records the impression or attributes the click and
// opens the store page (whether or not analytics runs), and the analytics providers get a
// "cross_promotion" event (without a single event) when a manager exists.
#include "korvet/analytics/Analytics.h"

#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/startup/AppsFlyerTrackerCallbacks.h"
#include "korvet/native/Native.h"
#include "sdk/attribution/Attribution.h"

namespace korvet {

namespace {

using P = analytics::Parameter;
// First argument of each Send below; the second argument names the single report, such as
// kv_cp_click.
constexpr const char* Group = "cross_promotion";

// Keeps the identifier given to SetApplicationIdentifier for the rest of the process. The static
// is built at the first call, so no caller depends on the order in which globals are initialised.
std::optional<std::string>& IdentifierOverride()
{
    static std::optional<std::string> identifier;
    return identifier;
}

// Where the SDK sends the generated store link: the callbacks object, when there is one.
sdk::Attribution::Receiver Callbacks()
{
    // Looked up again for each click, so a callbacks object that appeared or went away since the
    // last one is taken into account.
    if (!AppsFlyerTrackerCallbacks::Instance()) return nullptr;
    return &AppsFlyerTrackerCallbacks::Deliver;
}

// Gives four parameters on iOS, with trackID first, and three elsewhere. Callers pass the campaign
// that ResourceTarget chose, so the event and the SDK report the same name, "Unknown" included.
std::vector<P> ResourceParameters(const std::string& appId, const std::string& trackId, const std::string& campaign)
{
    std::vector<P> parameters;
    if (Native::IsIos()) parameters.push_back(P("trackID", trackId));
    parameters.push_back(P("appID", appId));
    parameters.push_back(P("media", campaign));
    parameters.push_back(P("compaign", campaign));
    return parameters;
}

std::map<std::string, std::string> OpenedFromMap(const std::optional<std::string>& openedFrom)
{
    // The map holds plain strings, so an absent origin and an empty one both become "". The store
    // events receive the optional itself instead.
    return {{"opened_from", openedFrom.value_or("")}};
}

// The platform id and campaign of a resource report, or none when the ids are missing.
std::optional<std::pair<std::string, std::string>> ResourceTarget(const std::string& appId, const std::string& trackId,
                                                                   const std::string& mediaName)
{
    // On iOS both ids must be filled: appId to pass this test, trackId to pass the next. With
    // appId "a" and an empty trackId, iOS gives none, while other platforms give "a" as the
    // platform id.
    if (appId.empty()) return std::nullopt;
    const std::string& platformId = Native::IsIos() ? trackId : appId;
    if (platformId.empty()) return std::nullopt;
    return std::make_pair(platformId, mediaName.empty() ? std::string("Unknown") : mediaName);
}

} // namespace

std::string Analytics::ApplicationIdentifier()
{
    // Tests whether an override is set, not whether it holds text, so an override of "" still wins
    // over the bundle id. With neither an override nor a declination the identifier is empty.
    if (IdentifierOverride()) return *IdentifierOverride();
    const AppDeclination* declination = AppDeclinationManager::CurrentDeclination();
    return declination ? declination->BundleId : std::string();
}

// Passing nullopt removes the override, and later campaign names are built from the bundle id
// again.
void Analytics::SetApplicationIdentifier(std::optional<std::string> identifier) { IdentifierOverride() = std::move(identifier); }

std::string Analytics::CampaignName(CrossPromoMediaTypes media)
{
    // A media type without a suffix gives an empty name, not the bare identifier; ResourceTarget
    // then turns that into "Unknown".
    const char* suffix = CampaignSuffix(media);
    return suffix ? ApplicationIdentifier() + suffix : std::string();
}

// With the identifier "com.game" this gives "com.game-store".
std::string Analytics::StoreCampaignName() { return ApplicationIdentifier() + "-store"; }

void Analytics::CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId, const std::string& mediaName)
{
    const auto target = ResourceTarget(appId, trackId, mediaName);
    // Missing ids drop the whole report: neither the SDK nor the providers hear of it.
    if (!target) return;
    sdk::Attribution::RecordCrossPromoteImpression(target->first, target->second, {});
    Send(Group, "kv_cp_impression", ResourceParameters(appId, trackId, target->second));
}

void Analytics::CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media)
{
    CrossPromotionResourceImpression(appId, trackId, CampaignName(media));
}

void Analytics::CrossPromotionResourceClick(const std::string& appId, const std::string& trackId, const std::string& mediaName,
                                            bool openStore)
{
    const auto target = ResourceTarget(appId, trackId, mediaName);
    if (!target) return;
    // One SDK call both attributes and opens the store, so with openStore false the click is not
    // attributed either; only the event is sent.
    if (openStore) sdk::Attribution::AttributeAndOpenStore(target->first, target->second, {}, Callbacks());
    Send(Group, "kv_cp_click", ResourceParameters(appId, trackId, target->second));
}

void Analytics::CrossPromotionResourceClick(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes media,
                                            bool openStore)
{
    CrossPromotionResourceClick(appId, trackId, CampaignName(media), openStore);
}

void Analytics::CrossPromotionStoreImpression(const std::string& appId, const std::optional<std::string>& openedFrom)
{
    sdk::Attribution::RecordCrossPromoteImpression(appId, StoreCampaignName(), OpenedFromMap(openedFrom));
    Send(Group, "kv_cp_store_app_impression", {P("appID", appId), P("opened_from", openedFrom)});
    Logger::Log("Event kv_cp_store_app_impression: ID: " + appId + " Opened from " + openedFrom.value_or(""));
}

void Analytics::CrossPromotionStoreClick(const std::string& appId, const std::optional<std::string>& openedFrom)
{
    sdk::Attribution::AttributeAndOpenStore(appId, StoreCampaignName(), OpenedFromMap(openedFrom), Callbacks());
    Send(Group, "kv_cp_store_app_click", {P("appID", appId), P("opened_from", openedFrom)});
}

void Analytics::CrossPromotionStoreShow(const std::optional<std::string>& openedFrom)
{
    Send(Group, "kv_cp_store_show", {P("opened_from", openedFrom)});
}

void Analytics::CrossPromotionStoreShowNoAction(const std::optional<std::string>& openedFrom)
{
    Send(Group, "kv_cp_store_show_no_action", {P("opened_from", openedFrom)});
}

void Analytics::CrossPromotionMoreGamesButtonClicked(const std::string& appId, const std::string& openedFrom)
{
    if (appId.empty()) return;
    const std::string location = openedFrom.empty() ? std::string("Unknown") : openedFrom;
    Send(Group, "kv_cp_more_games_button_click", {P("appID", appId), P("opened_from", location)});
    Logger::Log("Event kv_cp_more_games_button_click: ID: " + appId + " Opened from " + location);
}

} // namespace korvet

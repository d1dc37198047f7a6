#pragma once

// The one road of analytics events and user properties: a static facade owning the manager, its
// ignore-group filter and the helper objects (launch and playtime tracker, pause/resume tracker,
// variation reporter), with the named event operations of the catalogue. Without a manager the
// catalogue does nothing, except that ShowScreen records the screen and raises OnShowScreen, the
// Game operations raise OnGame, the three-argument GameMode and RoundMode set CurrentGameMode and
// the cross-promotion operations still reach the attribution SDK. Main thread.

#include "engine/core/Event.h"
#include "korvet/analytics/AnalyticsTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class FacebookManager;
class IModuleStatus;
class IRemoteConfigSystem;

namespace analytics {
class IProvider;
class Manager;
class RemoteConfig;
} // namespace analytics

class Analytics {
public:
    using Parameter = analytics::Parameter;

    // ---- Pipeline -------------------------------------------------------------------------------
    // Builds the filter, the providers (Firebase first), the manager and the helpers; nothing when a
    // manager exists. A null configuration switches everything on.
    static void Initialize(IRemoteConfigSystem* remoteConfigSystem, FacebookManager* facebookManager,
                           const std::optional<analytics::AnalyticsConfig>& config = std::nullopt);
    // The same over given providers (tests and tools).
    static void InitializeWithProviders(IRemoteConfigSystem* remoteConfigSystem,
                                        std::vector<std::shared_ptr<analytics::IProvider>> providers,
                                        const std::optional<analytics::AnalyticsConfig>& config = std::nullopt);
    static void Dispose();
    static bool ManagerExists();
    static bool IsReady();
    static analytics::Manager* GetManager();   // null without one
    static std::vector<std::shared_ptr<analytics::IProvider>> NotInitializedProviders();   // empty without a manager
    static std::vector<std::shared_ptr<analytics::IProvider>> GetProviders();              // empty without a manager
    static IModuleStatus* ModuleSatatusProvider();

    static inline AppScreen CurrentAppScreen = AppScreen::Game;
    static inline korvet::GameMode CurrentGameMode = korvet::GameMode::Normal1;
    static engine::Event<>& OnDispose();
    static engine::Event<AppScreen>& OnShowScreen();
    static engine::Event<GameEvent>& OnGame();

    // ---- Catalogue ------------------------------------------------------------------------------
    static void ShowScreen(AppScreen screen);
    static void Game(GameEvent gameEvent, int score, int moves, int time);
    static void Game(GameEvent gameEvent, int score, const std::vector<Parameter>& extraParams);
    static void GameMode(korvet::GameMode mode, GameEvent gameEvent, int score, int moves, int time);
    static void GameMode(korvet::GameMode mode, GameEvent gameEvent, int score);
    static void Round(GameEvent gameEvent, int score);
    static void RoundMode(korvet::GameMode mode, GameEvent gameEvent, int score);
    static void DailyChallenge(korvet::GameMode mode, GameEvent gameEvent, const std::optional<std::string>& date);
    static void UseTheme(ThemeItem item, const std::string& itemName);
    static void UseTheme(ThemeItem item, int value);
    static void InAppPurchase(GameItem item, InAppPurchaseEvent iapEvent);
    static void ItemUsed(GameItem item);
    static void ExtraRoll(bool isEnabled);
    static void TutorialOpen(TutorialSource source);
    static void TutorialFinish();
    static void TutorialSkip(TutorialScreen screen);
    static void Advertisement(AdvertisementType ads, AdvertisementEvent adsEvent, AppScreen screen, korvet::GameMode mode);
    // The ad units' report: screen and mode from CurrentAppScreen and CurrentGameMode.
    static void SendAdAnalytics(AdvertisementType type, AdvertisementEvent eventType);
    static void NotificationPermission(bool granted);
    static void AppOpenedByNotification(int openNumber);

    // ---- Attribution ----------------------------------------------------------------------------
    // The attribution SDK's conversion data: on the install's first launch one "kv_attribution".
    static void AppsFlyerCampaignEvent(const std::string& conversionData);

    // ---- Cross-promotion ------------------------------------------------------------------------
    static void CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId, const std::string& mediaName);
    static void CrossPromotionResourceImpression(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes crossPromoMedia);
    static void CrossPromotionResourceClick(const std::string& appId, const std::string& trackId, const std::string& mediaName,
                                            bool openStore);
    static void CrossPromotionResourceClick(const std::string& appId, const std::string& trackId, CrossPromoMediaTypes crossPromoMedia,
                                            bool openStore);
    static void CrossPromotionStoreImpression(const std::string& appId, const std::optional<std::string>& openedFrom);
    static void CrossPromotionStoreClick(const std::string& appId, const std::optional<std::string>& openedFrom);
    static void CrossPromotionStoreShow(const std::optional<std::string>& openedFrom);
    static void CrossPromotionStoreShowNoAction(const std::optional<std::string>& openedFrom);
    static void CrossPromotionMoreGamesButtonClicked(const std::string& appId, const std::string& openedFrom);
    // The campaign of a medium: the app identifier + suffix, "" for MiniStorePainelIcons and
    // values outside the list; the store campaign is identifier + "-store".
    static std::string CampaignName(CrossPromoMediaTypes media);
    static std::string StoreCampaignName();
    // The app's own identifier (the configured bundle id); tests may set it.
    static std::string ApplicationIdentifier();
    static void SetApplicationIdentifier(std::optional<std::string> identifier);

    static void ResetForTests();   // disposes and restores the initial screen, mode and handlers

private:
    static void Send(const std::string& group, const std::string& name, const std::vector<Parameter>& parameters = {});
    static void SendSingle(const std::string& group, const std::string& name);
    static void SetProperty(const std::string& id, const std::string& value);
    static void CreateHelpers(IRemoteConfigSystem* remoteConfigSystem);
};

// The ignore-group filter, kept beside the manager (read by the manager on every event).
analytics::RemoteConfig* AnalyticsFilter();

} // namespace korvet

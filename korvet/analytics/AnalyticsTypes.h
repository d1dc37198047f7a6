#pragma once

// The values that enter analytics events: the catalogue's enumerations with their spellings, one
// event parameter, the pipeline's switches and its fixed configuration.

#include "korvet/crosspromo/CrossPromoTypes.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace korvet {

enum class AppScreen { Game = 0, Store = 1, Settings = 2, Scoreboard = 3, Win = 4, NoMoreMove = 5, DC = 6 };
enum class GameEvent { Start = 0, Finish = 1, Win = 2, Lose = 3 };
enum class GameMode { Normal1 = 0, Normal3 = 1, Vegas1 = 2, Vegas3 = 3 };
enum class ThemeItem { BoardTheme = 0, CardBackTheme = 1, CardFrontTheme = 2 };
enum class AdvertisementType { Banner = 0, Interstitial = 1, MediumRect = 2, Rewarded = 3, FastRewarded = 4 };
enum class AdvertisementEvent { Click = 0, Show = 1, Close = 2 };
enum class GameItem { RemoveAds = 0 };
enum class InAppPurchaseEvent { Click = 0, Complete = 1, Fail = 2, Cancel = 3 };
enum class TutorialSource { FirstOpen = 0, Menu = 1 };
enum class TutorialScreen { Screen1 = 0, Screen2 = 1 };
enum class TutorialAction { Open = 0, Finish = 1, Skip = 2 };

// The spelling of a value in events ("no_nore_move", "vegas_3", ...); a value outside its
// enumeration is spelled as its decimal number.
std::string GetAnalyticsName(AppScreen value);
std::string GetAnalyticsName(GameEvent value);
std::string GetAnalyticsName(GameMode value);
std::string GetAnalyticsName(ThemeItem value);
std::string GetAnalyticsName(AdvertisementType value);
std::string GetAnalyticsName(AdvertisementEvent value);
std::string GetAnalyticsName(GameItem value);
std::string GetAnalyticsName(InAppPurchaseEvent value);
std::string GetAnalyticsName(TutorialSource value);
std::string GetAnalyticsName(TutorialScreen value);
std::string GetAnalyticsName(TutorialAction value);
// The member's own name ("Normal1", "MiniStorePainelIcons"); the decimal number outside the list.
std::string MemberName(CrossPromoMediaTypes value);

namespace analytics {

// One event parameter: a name with exactly one of a text (which may be null), a 64-bit integer or
// a double.
struct Parameter {
    Parameter(std::string id, std::optional<std::string> value) : Id(std::move(id)), StringValue(std::move(value)) {}
    Parameter(std::string id, const char* value) : Id(std::move(id)), StringValue(value ? std::optional<std::string>(value) : std::nullopt) {}
    Parameter(std::string id, std::int64_t value) : Id(std::move(id)), LongValue(value) {}
    Parameter(std::string id, double value) : Id(std::move(id)), DoubleValue(value) {}

    std::string Id;
    std::optional<std::string> StringValue;
    std::optional<std::int64_t> LongValue;
    std::optional<double> DoubleValue;
};

struct AnalyticsConfig {
    bool InitializeFacebookProvider = true;
    bool UseFacebookProvider = true;
    bool InitializeFirebaseProvider = true;
    bool UseFirebaseProvider = true;
};

// The analytics namespace's fixed configuration.
struct Config {
    static constexpr bool SendDuplicatedSingleEvents = true;
    static constexpr const char* DataPrefsName = "analytics_data";
    static constexpr const char* DataFileName = "analytics-data.json";
    static constexpr std::chrono::minutes SessionTimeoutDuration{30};
    static std::string DefaultUserId();     // the device's unique identifier
    static std::string DataSavingPath();    // the persistent data folder joined with DataFileName
};

} // namespace analytics
} // namespace korvet

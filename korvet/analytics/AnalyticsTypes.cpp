/*
 * Turns enumeration values into the names used in reports, and supplies the default user id and
 * the path of the older data file. Each name function hands its own table to one shared lookup
 * that uses the numeric value as the index. The order of a table must therefore follow the numeric
 * values of its enumeration.
 */
#include "korvet/analytics/AnalyticsTypes.h"

#include "engine/core/Application.h"
#include "korvet/debugpages/DeviceFacts.h"

#include <array>

namespace korvet {

namespace {
// N comes from the table's length. A value outside it is written as a number, not rejected: with a
// table of two names, 1 gives the second name, 2 gives "2" and -1 gives "-1". A new enumerator
// without a name thus reports its number.
template <class E, std::size_t N> std::string Spell(E value, const std::array<const char*, N>& names)
{
    const auto index = static_cast<long long>(value);
    if (index >= 0 && index < static_cast<long long>(N)) return names[static_cast<std::size_t>(index)];
    return std::to_string(index);
}
} // namespace

std::string GetAnalyticsName(AppScreen value)
{
    return Spell(value, std::array{"game", "store", "settings", "scoreboard", "win", "no_nore_move", "dc"});
}
std::string GetAnalyticsName(GameEvent value) { return Spell(value, std::array{"start", "finish", "win", "lose"}); }
std::string GetAnalyticsName(GameMode value)
{
    return Spell(value, std::array{"normal_1", "normal_3", "vegas_1", "vegas_3"});
}
std::string GetAnalyticsName(ThemeItem value)
{
    return Spell(value, std::array{"board_theme", "card_back_theme", "card_front_theme"});
}
std::string GetAnalyticsName(AdvertisementType value)
{
    return Spell(value, std::array{"banner", "interstitial", "medium_rect", "rewarded", "fast_rewarded"});
}
std::string GetAnalyticsName(AdvertisementEvent value) { return Spell(value, std::array{"click", "show", "close"}); }
std::string GetAnalyticsName(GameItem value) { return Spell(value, std::array{"remove_ads"}); }
std::string GetAnalyticsName(InAppPurchaseEvent value)
{
    return Spell(value, std::array{"click", "complete", "fail", "cancel"});
}
std::string GetAnalyticsName(TutorialSource value) { return Spell(value, std::array{"first_open", "menu"}); }
std::string GetAnalyticsName(TutorialScreen value) { return Spell(value, std::array{"screen_1", "screen_2"}); }
std::string GetAnalyticsName(TutorialAction value) { return Spell(value, std::array{"open", "finish", "skip"}); }

std::string MemberName(CrossPromoMediaTypes value)
{
    return Spell(value, std::array{"Unknown", "VideoPopup", "Banner", "Icon", "Text", "SettingsButtonIcon",
                                   "MoreGamesPanelIcons", "MiniStorePainelIcons"});
}

namespace analytics {

std::string Config::DefaultUserId() { return DeviceFacts::UniqueDeviceId(); }

// AnalyticsData.cpp uses this path both to read the older file and to remove it, so both steps
// must get the same result.
std::string Config::DataSavingPath()
{
    const auto& root = engine::Application::PersistentDataPath();
    return (root / DataFileName).string();
}

} // namespace analytics
} // namespace korvet

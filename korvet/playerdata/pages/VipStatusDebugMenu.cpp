/*
 * Shows the VIP module's benefits, daily bonus and subscriptions. The rows are added from
 * OnPageShown rather than BuildPage, because the bonus items and subscription ids must be known
 * when the rows are made. Values wrapped in Live are read from the module again at each call,
 * while the lists themselves stay as they were at the last Build.
 */
#include "korvet/playerdata/pages/VipStatusDebugMenu.h"

#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/playerdata/vip/VipStatus.h"

#include <algorithm>
#include <cstdio>

namespace korvet {

namespace {

constexpr engine::Color PureGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color PureBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Read at each frame: the values of a module that may be gone.
template <class F> std::function<std::string()> Live(F read)
{
    return [read] {
        const VipStatus* vip = VipStatus::UnsafeInstance();
        return vip ? read(*vip) : std::string();
    };
}

// Prints up to six significant digits without trailing zeros: 2.0 gives "2" and 1.5 gives "1.5".
std::string NumberText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

std::string VipStatusDebugMenu::GetBoolText(bool value)
{
    return value ? DebugColorHelper::Green("True") : DebugColorHelper::Red("False");
}

std::string VipStatusDebugMenu::GetActiveText(bool active)
{
    return active ? DebugColorHelper::Green("Active") : DebugColorHelper::Red("Inactive");
}

void VipStatusDebugMenu::OnPageShown()
{
    const VipStatus* vip = VipStatus::UnsafeInstance();
    // A showing before the module is Ready adds nothing and leaves the flag false, so the next
    // showing tries again. Once built, the flag keeps later showings from adding the rows a second
    // time.
    if (!created && vip && vip->Status() == ModuleStatus::Ready) Build();
}

void VipStatusDebugMenu::Build()
{
    VipStatus* vip = VipStatus::UnsafeInstance();
    if (!vip) return;
    AddButton("Rebuild Page", [this] {
        ClearPage();
        // Cleared before Build, which returns early if the module is gone; the emptied page can
        // then still be built at a later showing.
        created = false;
        Build();
    }, "Rebuild");
    // One active subscription of any kind is enough for "True".
    AddText("Is Vip", Live([](const VipStatus& v) { return GetBoolText(!v.GetActiveSubscriptions().empty()); }));
    AddText("No Ads", Live([](const VipStatus& v) { return GetBoolText(v.IsNoAds()); }));
    AddText("Double EXP", Live([](const VipStatus& v) { return GetBoolText(v.IsDoubleExp()); }));
    AddText("Coins Mult", Live([](const VipStatus& v) { return NumberText(v.CoinsMultiplier()); }));
    AddText("Daily Bonus Status", Live([](const VipStatus& v) { return std::string(ToString(v.GetVipDailyBonusStatus())); }));
    AddText("Daily Bonus Items:", "");
    // Ids and counts are copied as plain text, so a changed bonus shows only after "Rebuild Page".
    for (const ItemConfig& item : vip->GetDailyBonusItems())
        AddText(UiUtility::ColoredText(item.ItemId, PureGreen), std::to_string(item.Count));
    AddButton("Collect Daily Bonus", [] {
        if (VipStatus* module = VipStatus::UnsafeInstance()) module->CollectDailyBonus();
    }, "CollectDailyBonus");
    AddText("Subscriptions:", "");
    for (const std::string& id : vip->GetSubscriptions())
        AddText(UiUtility::ColoredText(id, PureBlue), Live([id](const VipStatus& v) {
                    // Kept in a local so that both iterators and the end test refer to the same
                    // vector.
                    const std::vector<std::string> active = v.GetActiveSubscriptions();
                    return GetActiveText(std::find(active.begin(), active.end(), id) != active.end());
                }));
    created = true;
}

} // namespace korvet

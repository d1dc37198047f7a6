/*
 * Holds the deals of one rule set and picks among them at random, optionally by completion rate.
 * The pointers handed out point into the deals vector, so they hold only while the list lives and
 * is not changed.
 */
#include "game/logic/deals/WinningDeals.h"

#include "korvet/core/data/JsonNumbers.h"

#include "engine/core/Random.h"

#include <nlohmann/json.hpp>

namespace solitaire {

void from_json(const nlohmann::json& json, WinningDeal& deal)
{
    // at() throws on a missing key, so an incomplete entry is an error and not a deal with empty
    // text.
    deal.deal = json.at("deal").get<std::string>();
    deal.completion = korvet::JsonNumbers::FloatAt(json, "completion");
}

void to_json(nlohmann::json& json, const WinningDeal& deal)
{
    json = {{"deal", deal.deal}, {"completion", deal.completion}};
}

WinningDeals::WinningDeals(int cardDraw, int scoreMode, std::vector<WinningDeal> deals)
    : deals(std::move(deals)), cardDrawCount(cardDraw), scoreMode(scoreMode)
{
}

// With rates 40, 70 and 70, a minimum of 60 draws between the last two, while a minimum of 90
// matches none and returns the third, because >= lets the later of equals win.
const WinningDeal* WinningDeals::GetRandomDeal(float minimumCompletionRate) const
{
    if (deals.empty()) return nullptr;
    std::vector<const WinningDeal*> candidates;
    for (const WinningDeal& deal : deals) {
        if (deal.completion >= minimumCompletionRate) candidates.push_back(&deal);
    }
    if (!candidates.empty()) return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    const WinningDeal* best = &deals.front();
    for (const WinningDeal& deal : deals) {
        if (deal.completion >= best->completion) best = &deal;
    }
    return best;
}

const WinningDeal* WinningDeals::GetRandomDeal() const
{
    if (deals.empty()) return nullptr;
    return &deals[engine::Random::Range(0, static_cast<int>(deals.size()))];
}

GameSettingsModel WinningDeals::GetSettings() const
{
    return GameSettingsModel(cardDrawCount == 3, scoreMode == 1);
}

} // namespace solitaire

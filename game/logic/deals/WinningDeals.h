#pragma once

#include "game/logic/deals/CardDistribution.h"
#include "game/logic/settings/GameSettingsModel.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace solitaire {

// One pre-solved deal of a deal list, with its completion rate (0..100).
struct WinningDeal {
    std::string deal;
    float completion = 0.0f;

    CardDistribution GetDistribution() const { return CardDistribution(deal); }
};

void from_json(const nlohmann::json& json, WinningDeal& deal); // keys "deal" and "completion"
void to_json(nlohmann::json& json, const WinningDeal& deal);

// The pre-solved deals of one rule set, in list order.
class WinningDeals {
public:
    WinningDeals(int cardDraw, int scoreMode, std::vector<WinningDeal> deals);

    // A deal drawn uniformly among those whose completion reaches the minimum; when none does,
    // the one with the highest completion (the later one of a tie). Null for an empty list.
    const WinningDeal* GetRandomDeal(float minimumCompletionRate) const;
    const WinningDeal* GetRandomDeal() const; // uniform over all; null for an empty list
    GameSettingsModel GetSettings() const;

    std::vector<WinningDeal> deals;
    int cardDrawCount = 1; // 1 or 3
    int scoreMode = 0;     // 0 standard, 1 Vegas
};

} // namespace solitaire

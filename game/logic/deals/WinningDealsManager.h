#pragma once

#include "game/logic/deals/WinningDeals.h"
#include "korvet/core/modules/Singleton.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace solitaire {

// Hands out pre-solved deals from the enciphered deal lists, loading each rule set's list at most
// once per run. A list that is missing, empty or cannot be deciphered or read is logged and not
// kept (the next request tries again), and no deal is given: the caller deals a random game.
class WinningDealsManager : public korvet::Singleton<WinningDealsManager> {
public:
    static constexpr const char* winningDealNormal1FileNameFormat = "Normal1/{0}";
    static constexpr const char* winningDealNormal3FileNameFormat = "Normal3/{0}";
    static constexpr const char* winningDealVegas1FileNameFormat = "Vegas1/{0}";
    static constexpr const char* winningDealVegas3FileNameFormat = "Vegas3/{0}";
    static constexpr int normal1FileCount = 10;
    static constexpr int normal3FileCount = 1;
    static constexpr int vegas1FileCount = 1;
    static constexpr int vegas3FileCount = 1;

    // Reads one deal list by resource path: none when there is no such resource; throws when it
    // cannot be deciphered or parsed.
    using ListLoader = std::function<std::optional<std::vector<WinningDeal>>(const std::string& resourcePath)>;

    void Setup(std::string folder) { folderName = std::move(folder); }
    // Replaces the enciphered-resource reader (tests and tools); an empty loader restores it.
    void SetListLoader(ListLoader loader) { listLoader = std::move(loader); }

    std::optional<WinningDeal> GetDeal(const GameSettingsModel& settings, int dealId, float minimumCompletionRate);
    // Deal dealId of the rule set's list when in range, else GetRandomDeal(minimumCompletionRate).
    std::optional<WinningDeal> GetDeal(bool draw3, bool vegasScore, int dealId, float minimumCompletionRate);
    // folderName + "/" + the rule set's file name with an index drawn among its files.
    std::string GetFilePath(bool draw3, bool vegasScore) const;

    std::vector<WinningDeals> winningDeals; // the lists loaded in this run, at most one per rule set
    std::string folderName;

private:
    friend class korvet::Singleton<WinningDealsManager>;
    WinningDealsManager() = default;

    const WinningDeals* FindOrLoad(bool draw3, bool vegasScore);

    ListLoader listLoader;
};

} // namespace solitaire

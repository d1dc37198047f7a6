/*
 * Supplies pre-solved deals by rule set: GetDeal gets the list from FindOrLoad, then returns a
 * copy of the deal asked for or of a random one. A file is drawn through GetFilePath only when a
 * list has to be loaded, so once that succeeds the rule set keeps the same file for the run.
 * Failures are logged and come back as an empty result.
 */
#include "game/logic/deals/WinningDealsManager.h"

#include "engine/core/Random.h"
#include "korvet/core/BuildSettings.h"
#include "korvet/core/crypto/Cryptography.h"
#include "korvet/core/logging/Logger.h"

namespace solitaire {

std::optional<WinningDeal> WinningDealsManager::GetDeal(const GameSettingsModel& settings, int dealId,
                                                        float minimumCompletionRate)
{
    return GetDeal(settings.Draw3(), settings.VegasScore(), dealId, minimumCompletionRate);
}

std::optional<WinningDeal> WinningDealsManager::GetDeal(bool draw3, bool vegasScore, int dealId,
                                                        float minimumCompletionRate)
{
    const WinningDeals* list = FindOrLoad(draw3, vegasScore);
    if (!list) return std::nullopt;
    // An id in range wins regardless of the minimum completion rate; one outside it, such as -1,
    // asks for a random deal. The id counts within the file drawn for this run, so where a rule
    // set has several files it can name different deals in different runs.
    if (dealId >= 0 && dealId < static_cast<int>(list->deals.size())) return list->deals[dealId];
    const WinningDeal* deal = list->GetRandomDeal(minimumCompletionRate);
    if (!deal) return std::nullopt;
    return *deal;
}

std::string WinningDealsManager::GetFilePath(bool draw3, bool vegasScore) const
{
    const char* format = vegasScore ? (draw3 ? winningDealVegas3FileNameFormat : winningDealVegas1FileNameFormat)
                                    : (draw3 ? winningDealNormal3FileNameFormat : winningDealNormal1FileNameFormat);
    const int count = vegasScore ? (draw3 ? vegas3FileCount : vegas1FileCount)
                                 : (draw3 ? normal3FileCount : normal1FileCount);
    // The upper bound is exclusive, so ten files give 0 to 9. A single file takes index 0 without
    // using a random number. Folder "Deals" with index 7 gives "Deals/Normal1/7" for standard
    // draw-one.
    const int index = count > 1 ? engine::Random::Range(0, count) : 0;
    const std::string fileName = korvet::Logger::Format(format, index);
    return folderName.empty() ? fileName : folderName + "/" + fileName;
}

// The returned pointer refers to an element of winningDeals and holds only until another list is
// added, as growth may move the elements.
const WinningDeals* WinningDealsManager::FindOrLoad(bool draw3, bool vegasScore)
{
    const int cardDraw = draw3 ? 3 : 1;
    const int scoreMode = vegasScore ? 1 : 0;
    for (const WinningDeals& list : winningDeals) {
        // These two numbers are the cache key and must match what emplace_back stores below, or
        // the list would be loaded again on each request.
        if (list.cardDrawCount == cardDraw && list.scoreMode == scoreMode) return &list;
    }

    const std::string path = GetFilePath(draw3, vegasScore);
    std::optional<std::vector<WinningDeal>> deals;
    try {
        deals = listLoader ? listLoader(path)
                           : korvet::Cryptography::LoadResourceAndDeserialize<std::vector<WinningDeal>>(
                                 korvet::BuildSettings::DealListPassword(), path);
    } catch (const std::exception& e) {
        korvet::Logger::LogErrorFormat("The deal list '{0}' cannot be read: {1}", path, e.what());
        return nullptr;
    }
    if (!deals) {
        korvet::Logger::LogErrorFormat("The deal list '{0}' is missing", path);
        return nullptr;
    }
    // An empty list is refused before it can be stored; once kept, it would leave this rule set
    // without deals for the rest of the run. A retry may draw another file.
    if (deals->empty()) {
        korvet::Logger::LogErrorFormat("The deal list '{0}' holds no deal", path);
        return nullptr;
    }
    winningDeals.emplace_back(cardDraw, scoreMode, std::move(*deals));
    return &winningDeals.back();
}

} // namespace solitaire

#include "game/view/popups/StatisticsPopup.h"

#include "game/logic/statistics/FilteredStatistics.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/model/TimeModel.h"
#include "game/view/ui/TextFormat.h"
#include "game/view/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace solitaire {

namespace {
std::string Percent(float rate)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(rate * 100.0f));
    return buffer;
}

korvet::StringIds HeaderOf(StatisticsPopup::StatisticFieldType type)
{
    using T = StatisticsPopup::StatisticFieldType;
    switch (type) {
    case T::GAME_COUNT: return korvet::StringIds::GamesPlayed;
    case T::GAME_WON_COUNT: return korvet::StringIds::GamesWon;
    case T::BEST_TIME: return korvet::StringIds::FastestTime;
    case T::WORST_TIME: return korvet::StringIds::SlowestTime;
    case T::AVERAGE_TIME: return korvet::StringIds::AverageTime;
    case T::BEST_MOVES: return korvet::StringIds::FewestMoves;
    case T::WORST_MOVE: return korvet::StringIds::MostMoves;
    case T::WIN_NO_UNDO: return korvet::StringIds::WinsWithoutUndo;
    case T::WIN_NO_MAGIC: return korvet::StringIds::WinsWithoutMagic;
    case T::BEST_STANDARD_SCORE: return korvet::StringIds::HighStandardScore;
    case T::BEST_VEGAS_SCORE: return korvet::StringIds::HighVegasScore;
    case T::CURRENT_WINNING_STREAK: return korvet::StringIds::CurrentWinningStreak;
    case T::BEST_WINNING_STREAK: return korvet::StringIds::LongestWinningStreak;
    default: return korvet::StringIds::Statistics;
    }
}
} // namespace

std::string StatisticsPopup::GetItemValue(const FilteredStatistics& s, int wonGames, StatisticFieldType type)
{
    using T = StatisticFieldType;
    switch (type) {
    case T::GAME_COUNT: return std::to_string(s.gamePlayed);
    case T::GAME_WON_COUNT: return FormatText(ITEM_VALUE_PERCENT, {std::to_string(wonGames), Percent(s.winningRate)});
    case T::BEST_TIME: return TimeUtility::FormatTime(static_cast<float>(s.bestTime));
    case T::WORST_TIME: return TimeUtility::FormatTime(static_cast<float>(s.worstTime));
    case T::AVERAGE_TIME: return TimeUtility::FormatTime(static_cast<float>(static_cast<int>(s.averageTime)));
    case T::BEST_MOVES: return std::to_string(s.bestMoveCount);
    case T::WORST_MOVE: return std::to_string(s.worstMoveCount);
    case T::WIN_NO_UNDO: return FormatText(ITEM_VALUE_PERCENT, {std::to_string(s.winWithoutUndo), Percent(s.winRateWithoutUndo)});
    case T::WIN_NO_MAGIC: return FormatText(ITEM_VALUE_PERCENT, {std::to_string(s.winWithoutJoker), Percent(s.winRateWithoutJoker)});
    case T::BEST_STANDARD_SCORE: return std::to_string(s.highestStandardScore);
    case T::BEST_VEGAS_SCORE: return std::to_string(s.highestVegasScore);
    case T::CURRENT_WINNING_STREAK: return std::to_string(s.currentWinningStreak);
    case T::BEST_WINNING_STREAK: return std::to_string(s.bestWinningStreak);
    default: return "";
    }
}

void StatisticsPopup::Start()
{
    Prepare();
    resetToken = StatisticsController::Instance().StatisticsResetEventHandler.Add([this] { OnStatisticsReset(); });
    if (auto* b = closeButton.Get()) b->onClick.Add([this] { Disappear(); });
    if (auto* b = clearButton.Get()) b->onClick.Add([] { StatisticsController::Instance().OnClearStatisticsButtonClicked(); });
    Initialize();
    Appear();
}

void StatisticsPopup::Initialize()
{
    engine::Transform* content = scrollViewContent.Get();
    if (!content) return;
    const StatisticsModel& model = StatisticsController::Instance().StatisticsData();
    const FilteredStatistics draw1(model, false), draw3(model, true);
    int count = 0;
    for (const StatisticsItem& item : Items) count += Shown(item) ? 1 : 0;
    // The rows share the room above the buttons; they shrink rather than run under them.
    const float room = ui::ListRoom(content, closeButton ? &closeButton->GetTransform() : nullptr);
    const float rowHeight = count > 0 && room > 0.0f ? std::min(maxRowHeight, room / static_cast<float>(count)) : maxRowHeight;
    const float fontScale = rowHeight / maxRowHeight;
    int row = 0;
    for (const StatisticsItem& item : Items) {
        if (!Shown(item)) continue;
        const float y = -rowHeight * (static_cast<float>(row) + 0.5f);
        if (item.fieldType == StatisticFieldType::CATEGORY) {
            const korvet::StringIds id = item.categoryType == StatisticCategoryType::DRAW_1   ? korvet::StringIds::Draw1Card
                                         : item.categoryType == StatisticCategoryType::DRAW_3 ? korvet::StringIds::Draw3Cards
                                                                                              : korvet::StringIds::DcStatsHeader;
            engine::GameObject& header = ui::Rect("Header", content, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {560.0f, rowHeight});
            ui::Label(header, "<b>" + GameTexts::Get(id) + "</b>", 24.0f * fontScale, ui::Look::Accent());
            ++row;
            continue;
        }
        const bool three = item.categoryType == StatisticCategoryType::DRAW_3;
        const std::string value = GetItemValue(three ? draw3 : draw1, model.Of(three).WonGames, item.fieldType);
        engine::GameObject& line = ui::Rect("Field", content, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {560.0f, rowHeight});
        // The name on the left, its value aligned on the right, over a faint band every other row.
        if (row % 2 == 0) ui::Panel(line, {1.0f, 1.0f, 1.0f, 0.05f}).raycastTarget = false;
        engine::GameObject& name = ui::Rect("Name", &line.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-24.0f, 0.0f});
        ui::Label(name, GameTexts::Get(HeaderOf(item.fieldType)), 20.0f * fontScale).alignment = engine::TextAnchor::MiddleLeft;
        engine::GameObject& shown = ui::Rect("Value", &line.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-24.0f, 0.0f});
        ui::Label(shown, "<b>" + value + "</b>", 20.0f * fontScale).alignment = engine::TextAnchor::MiddleRight;
        ++row;
    }
}

bool StatisticsPopup::Shown(const StatisticsItem& item)
{
    if (!item.active) return false;
    if (item.fieldType == StatisticFieldType::CATEGORY) return true;
    return item.fieldType <= StatisticFieldType::BEST_WINNING_STREAK && item.categoryType != StatisticCategoryType::DAILY_CHALLENGE;
}

void StatisticsPopup::OnStatisticsReset()
{
    if (engine::Transform* content = scrollViewContent.Get()) {
        for (engine::Transform* child : content->Children()) engine::Destroy(&child->GetGameObject());
    }
    Initialize();
}

void StatisticsPopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void StatisticsPopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

void StatisticsPopup::OnDestroy()
{
    StatisticsController::Instance().StatisticsResetEventHandler.Remove(resetToken);
    BasePopup::OnDestroy();
}

} // namespace solitaire

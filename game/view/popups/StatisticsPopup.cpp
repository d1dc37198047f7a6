/*
 * Builds a scrolling list from the configured Items, reading the stored statistics once per build.
 * Start subscribes to the reset event and wires the buttons, then creates the rows and shows the
 * popup. The clear button only asks the controller to clear; the list changes when the reset event
 * comes back, which destroys the old rows and runs Initialize again. OnDestroy ends the
 * subscription, whose callback holds a pointer to this popup.
 */
#include "game/view/popups/StatisticsPopup.h"

#include "game/logic/statistics/FilteredStatistics.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/model/TimeModel.h"
#include "game/view/ui/TextFormat.h"
#include "game/view/ui/UiKit.h"
#include "korvet/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace solitaire {

namespace {
// A rate as a percentage with two decimals, written with the interface language's decimal mark.
std::string Percent(float rate)
{
    // The rate is a fraction, so 0.4567 becomes "45.67", or "45,67" where the language uses a
    // comma. The replacement looks for a point, so it relies on the C numeric locale writing one.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(rate * 100.0f));
    std::string text = buffer;
    if (StatisticsPopup::DecimalMark() != '.') std::replace(text.begin(), text.end(), '.', StatisticsPopup::DecimalMark());
    return text;
}

// A type without a title of its own, such as STARS, falls back to the general heading. A new value
// type needs a case here, one in GetItemValue and a place within the range that Shown accepts.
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

// Without a localization instance the language counts as English, which gives a point. Thai,
// Hebrew and Unknown use the point too. A language not listed gets the comma, so a new one that
// writes a point must be added to the first group.
char StatisticsPopup::DecimalMark()
{
    using L = engine::SystemLanguage;
    const korvet::Localization* localization = korvet::Localization::Instance();
    switch (localization ? localization->GetLanguage() : L::English) {
    case L::English: case L::Japanese: case L::Chinese: case L::ChineseSimplified: case L::ChineseTraditional:
    case L::Korean: case L::Thai: case L::Hebrew: case L::Unknown:
        return '.';
    default:
        return ',';
    }
}

// wonGames is used for GAME_WON_COUNT alone; the other values come from the filtered statistics.
// With 12 wins and a rate of 0.4 the result is "12 (40.00%)", with the mark that Percent chose.
std::string StatisticsPopup::GetItemValue(const FilteredStatistics& s, int wonGames, StatisticFieldType type)
{
    using T = StatisticFieldType;
    switch (type) {
    case T::GAME_COUNT: return std::to_string(s.gamePlayed);
    case T::GAME_WON_COUNT: return FormatText(ITEM_VALUE_PERCENT, {std::to_string(wonGames), Percent(s.winningRate)});
    case T::BEST_TIME: return TimeUtility::FormatTime(static_cast<float>(s.bestTime));
    case T::WORST_TIME: return TimeUtility::FormatTime(static_cast<float>(s.worstTime));
    // The inner cast drops the fraction before formatting, so an average of 125.9 seconds is shown
    // as 125 seconds.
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
    // The token is kept because OnDestroy needs it to remove exactly this callback.
    resetToken = StatisticsController::Instance().StatisticsResetEventHandler.Add([this] { OnStatisticsReset(); });
    if (auto* b = closeButton.Get()) b->onClick.Add([this] { Disappear(); });
    if (auto* b = clearButton.Get()) b->onClick.Add([] { StatisticsController::Instance().OnClearStatisticsButtonClicked(); });
    Initialize();
    Appear();
}

// Only appends rows and starts again from the top, so the content must be empty when this runs.
// Content that is unset or is not a RectTransform leaves the list unbuilt.
void StatisticsPopup::Initialize()
{
    auto* content = dynamic_cast<engine::RectTransform*>(scrollViewContent.Get());
    if (!content) return;
    const StatisticsModel& model = StatisticsController::Instance().StatisticsData();
    // One set of figures per draw mode, the flag being true for draw three. They are computed here
    // once, so later changes in the model show only after a rebuild.
    const FilteredStatistics draw1(model, false), draw3(model, true);
    float y = 0.0f;
    int row = 0;
    // Rows of a fixed height, top down; the list scrolls when they are more than the view holds.
    auto band = [&](const char* name, float height) -> engine::GameObject& {
        engine::GameObject& object = engine::CreateUiObject(name, content);
        engine::RectTransform& rect = engine::EnsureRectTransform(object);
        // Both anchors lie on the content's top edge and the pivot is the band's top middle, so
        // the band follows the content's width, 16 units narrower, and hangs down from its
        // position.
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetSizeDelta({-16.0f, height});
        // Upwards is positive, hence the minus sign. The height is added only after placing: a
        // header takes 0 to 50, the separator after it 50 to 52 and the next row 52 to 96.
        rect.SetAnchoredPosition({0.0f, -y});
        y += height;
        return object;
    };
    for (std::size_t index = 0; index < Items.size(); ++index) {
        const StatisticsItem& item = Items[index];
        if (!item.active) continue;
        if (index > 0) {
            engine::GameObject& line = band("Separator", 2.0f);
            ui::Panel(line, {1.0f, 1.0f, 1.0f, 0.08f}).raycastTarget = false;
        }
        if (item.fieldType == StatisticFieldType::CATEGORY) {
            // A category that is neither of the draw modes gets the daily challenge heading.
            const korvet::StringIds id = item.categoryType == StatisticCategoryType::DRAW_1   ? korvet::StringIds::Draw1Card
                                         : item.categoryType == StatisticCategoryType::DRAW_3 ? korvet::StringIds::Draw3Cards
                                                                                              : korvet::StringIds::DcStatsHeader;
            engine::GameObject& header = band("Header", headerHeight);
            ui::Label(header, "<b>" + GameTexts::Get(id) + "</b>", 26.0f, ui::Look::Accent());
            // The stripes start afresh, so the first row under each header has the faint band.
            row = 0;
            continue;
        }
        if (!Shown(item)) continue;
        // This one flag picks both the filtered figures and the won count; taken from different
        // modes, the count and its percentage would not belong together.
        const bool three = item.categoryType == StatisticCategoryType::DRAW_3;
        const std::string value = GetItemValue(three ? draw3 : draw1, model.Of(three).WonGames, item.fieldType);
        engine::GameObject& line = band("Field", rowHeight);
        // The name on the left, its value aligned on the right, over a faint band every other row.
        if (row++ % 2 == 0) ui::Panel(line, {1.0f, 1.0f, 1.0f, 0.05f}).raycastTarget = false;
        // The name stretches with the row, while the value below keeps a fixed width of 150 units
        // at the right edge. Widening the value means shrinking the name by changing its size and
        // offset as well.
        engine::GameObject& name = ui::Rect("Name", &line.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {-70.0f, 0.0f}, {-164.0f, 0.0f});
        engine::Text& nameLabel = ui::Label(name, GameTexts::Get(HeaderOf(item.fieldType)), 21.0f);
        nameLabel.alignment = engine::TextAnchor::MiddleLeft;
        nameLabel.wrap = true;
        // Long translations wrap and may shrink from 21 down to 13 to fit the fixed row height.
        nameLabel.autoSize = true;
        nameLabel.maxFontSize = 21.0f;
        nameLabel.minFontSize = 13.0f;
        engine::GameObject& shown = ui::Rect("Value", &line.GetTransform(), {1.0f, 0.0f}, {1.0f, 1.0f}, {-82.0f, 0.0f}, {150.0f, 0.0f});
        ui::Label(shown, "<b>" + value + "</b>", 21.0f).alignment = engine::TextAnchor::MiddleRight;
    }
    // The final offset is the total height of the bands, which gives the scroll view its range. A
    // header and two rows with their separators come to 50 + 2 + 44 + 2 + 44 = 142.
    content->SetSizeDelta({content->SizeDelta().x, y});
}

bool StatisticsPopup::Shown(const StatisticsItem& item)
{
    if (!item.active) return false;
    if (item.fieldType == StatisticFieldType::CATEGORY) return true;
    // The comparison relies on the enum's order: BEST_WINNING_STREAK is 13, so STARS (14) and
    // TROPHIES (15) are left out. Daily challenge values are left out too, though an active daily
    // challenge header passes the test above.
    return item.fieldType <= StatisticFieldType::BEST_WINNING_STREAK && item.categoryType != StatisticCategoryType::DAILY_CHALLENGE;
}

void StatisticsPopup::OnStatisticsReset()
{
    // The old rows have to go first, since Initialize would otherwise lay the new ones over them
    // at the same positions.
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
    // The close button and the back button both lead here, so a call before the popup has appeared
    // or after it has disappeared is ignored.
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

void StatisticsPopup::OnDestroy()
{
    // The controller is a shared instance that can outlive the popup; a callback left behind would
    // run on a destroyed object at the next reset.
    StatisticsController::Instance().StatisticsResetEventHandler.Remove(resetToken);
    BasePopup::OnDestroy();
}

} // namespace solitaire

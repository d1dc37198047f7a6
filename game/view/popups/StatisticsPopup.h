#pragma once

// The statistics screen: category headers and value rows of the two draw modes; clearing rebuilds
// the list.

#include "game/view/popups/BasePopup.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Transform;
}

namespace solitaire {

struct FilteredStatistics;

class StatisticsPopup : public BasePopup {
public:
    enum class StatisticFieldType : std::int32_t {
        CATEGORY = 0, GAME_COUNT = 1, GAME_WON_COUNT = 2, BEST_TIME = 3, WORST_TIME = 4, AVERAGE_TIME = 5,
        BEST_MOVES = 6, WORST_MOVE = 7, WIN_NO_UNDO = 8, WIN_NO_MAGIC = 9, BEST_STANDARD_SCORE = 10,
        BEST_VEGAS_SCORE = 11, CURRENT_WINNING_STREAK = 12, BEST_WINNING_STREAK = 13, STARS = 14, TROPHIES = 15,
    };
    enum class StatisticCategoryType : std::int32_t { DRAW_1 = 0, DRAW_3 = 1, DAILY_CHALLENGE = 2 };
    struct StatisticsItem {
        bool active = true;
        StatisticFieldType fieldType = StatisticFieldType::CATEGORY;
        StatisticCategoryType categoryType = StatisticCategoryType::DRAW_1;
    };
    static constexpr const char* ITEM_VALUE_PERCENT = "{0} ({1}%)";
    static constexpr float rowHeight = 44.0f;
    static constexpr float headerHeight = 50.0f;

    engine::Handle<engine::Button> closeButton, clearButton;
    engine::Handle<engine::Transform> scrollViewContent;
    std::vector<StatisticsItem> Items;

    void Initialize();
    // `wonGames` is the stored whole count of won games of the mode.
    static std::string GetItemValue(const FilteredStatistics& stats, int wonGames, StatisticFieldType type);
    // The decimal mark of the interface language: a comma except for English and the CJK languages.
    static char DecimalMark();
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static bool Shown(const StatisticsItem& item); // a category header, or a value of a draw mode
    void OnStatisticsReset();
    engine::EventToken resetToken = 0;
};

} // namespace solitaire

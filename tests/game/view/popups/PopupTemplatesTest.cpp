// The shipped popup templates of both orientations: the settings rows match the controller's
// actions, every label comes from the string tables, and the end popup reveals its table on the
// popup framework's clock with the badge where a best was beaten.

#include "PopupScene.h"

#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/statistics/FilteredStatistics.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/view/GameScene.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/popups/StatisticsPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace solitaire::testing {
namespace {

using Orientation = engine::ScreenOrientation;

// Builds a template off any canvas, for reading its data.
engine::GameObject* Build(Orientation o, PopupType type)
{
    const std::optional<std::string> name = PopupTemplateProvider::Resource(o).Template(type);
    return name ? engine::Prefabs::Instantiate(*name) : nullptr;
}

class PopupTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPopupWorld();
        GameScene::RegisterTemplates();
    }
    void TearDown() override { ResetPopupWorld(); }
};

TEST_F(PopupTemplatesTest, EverySettingsActionTheDesktopCanTakeHasARowInBothOrientations)
{
    // The mini store and sharing have no desktop form; the version row acts through the screen.
    std::set<SettingsItem> expected{SettingsItem::VERSION};
    for (const auto& [item, action] : SettingsController::Instance().BuildSetup().actions) {
        if (item != SettingsItem::STORE && item != SettingsItem::SHARE) expected.insert(item);
    }
    for (Orientation o : {Orientation::Portrait, Orientation::LandscapeLeft}) {
        SCOPED_TRACE(static_cast<int>(o));
        engine::GameObject* root = Build(o, PopupType::SETTINGS);
        ASSERT_NE(root, nullptr);
        auto* settings = root->GetComponent<SettingsPopup>();
        ASSERT_NE(settings, nullptr);
        std::set<SettingsItem> rows;
        for (const SettingFieldUI& field : settings->fields) {
            if (field.active && field.fieldType != SettingFieldType::HEADER) EXPECT_TRUE(rows.insert(field.itemType).second);
        }
        EXPECT_EQ(rows, expected);
        engine::Destroy(root);
    }
}

TEST_F(PopupTemplatesTest, NoLabelIsALiteralEnglishText)
{
    // Without string tables every text reads as its id in brackets: whatever else a label shows
    // was written into the template.
    const std::regex allowed(R"((\[[A-Za-z0-9_]+\]|<[^>]*>|[\s\d:.,/()%+\-])*)");
    for (Orientation o : {Orientation::Portrait, Orientation::LandscapeLeft}) {
        for (int t = 0; t < static_cast<int>(PopupType::COUNT); ++t) {
            const auto type = static_cast<PopupType>(t);
            engine::GameObject* root = Build(o, type);
            if (!root) continue;
            for (engine::Text* label : root->GetComponentsInChildren<engine::Text>(true)) {
                EXPECT_TRUE(std::regex_match(label->text, allowed))
                    << "popup " << t << " orientation " << static_cast<int>(o) << ": \"" << label->text << "\"";
            }
            engine::Destroy(root);
        }
    }
}

TEST_F(PopupTemplatesTest, TheEndPopupRevealsItsTableThenFreesItsButtonsAndBadgesTheBeatenBest)
{
    PopupScene scene;
    GameScene::RegisterTemplates();
    // A best score far above this game's 0 stands; the time and the moves (never set) fall.
    StatisticsModel& stats = StatisticsController::Instance().StatisticsData();
    stats = StatisticsModel{};
    stats.Of(false).HighScoreStandard = 5000;
    auto* popup = dynamic_cast<EndGamePopup*>(scene.manager->OpenPopup(PopupType::END_GAME, true));
    ASSERT_NE(popup, nullptr);
    popup->Initialize(GameSettingsModel{});
    GameResults* results = popup->results.Get();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->isNewBestScore);
    EXPECT_TRUE(results->isNewBestTime);
    EXPECT_TRUE(results->isNewBestMoves);
    scene.pump.Run(1);
    auto badge = [](engine::Handle<engine::GameObject>& cell) { return cell && cell->GetName() == "NewRecord"; };
    EXPECT_FALSE(badge(results->bestScore));
    EXPECT_TRUE(badge(results->bestTime));
    EXPECT_TRUE(badge(results->bestMoves));
    EXPECT_NE(results->bestScore->GetComponent<engine::Text>()->text.find("5000"), std::string::npos);

    // The entrance (0.2 s) and seven waits of 0.165 s: about 1.36 s in all, on 1/60 s frames.
    auto usable = [&] { return popup->newGameButton->Interactable() && popup->restartButton->Interactable(); };
    scene.pump.Run(60); // 1 s
    EXPECT_FALSE(usable());
    EXPECT_FALSE(popup->Revealed());
    scene.pump.Run(30); // 1.5 s
    EXPECT_TRUE(usable());
    EXPECT_TRUE(popup->Revealed());
    scene.pump.Run(30);
    // Everything revealed is opaque and at its own size.
    for (engine::Text* label : popup->GetGameObject().GetComponentsInChildren<engine::Text>()) {
        EXPECT_FLOAT_EQ(label->color.a, 1.0f) << label->text;
    }
    EXPECT_FLOAT_EQ(results->bestTime->GetTransform().LocalScale().x, 0.9f);
}

TEST(StatisticsItemValueTest, EveryFieldTypeShowsItsValue)
{
    FilteredStatistics s;
    s.gamePlayed = 3;
    s.winningRate = 1.0f / 3.0f;
    s.bestTime = 75;
    s.worstTime = 3600 + 5;
    s.averageTime = 119.9f;
    s.bestMoveCount = 88;
    s.worstMoveCount = 140;
    s.winWithoutUndo = 2;
    s.winRateWithoutUndo = 2.0f / 3.0f;
    s.winWithoutJoker = 1;
    s.winRateWithoutJoker = 0.5f;
    s.highestStandardScore = 4210;
    s.highestVegasScore = -52;
    s.currentWinningStreak = 1;
    s.bestWinningStreak = 4;
    using F = StatisticsPopup::StatisticFieldType;
    const std::pair<F, const char*> cases[] = {
        {F::GAME_COUNT, "3"},          {F::GAME_WON_COUNT, "1 (33.33%)"},   {F::BEST_TIME, "01:15"},
        {F::WORST_TIME, "60:05"},      {F::AVERAGE_TIME, "01:59"},          {F::BEST_MOVES, "88"},
        {F::WORST_MOVE, "140"},        {F::WIN_NO_UNDO, "2 (66.67%)"},      {F::WIN_NO_MAGIC, "1 (50.00%)"},
        {F::BEST_STANDARD_SCORE, "4210"}, {F::BEST_VEGAS_SCORE, "-52"},     {F::CURRENT_WINNING_STREAK, "1"},
        {F::BEST_WINNING_STREAK, "4"}, {F::CATEGORY, ""},                   {F::STARS, ""},
        {F::TROPHIES, ""},
    };
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(StatisticsPopup::GetItemValue(s, 1, type), expected) << static_cast<int>(type);
    }
}

} // namespace
} // namespace solitaire::testing

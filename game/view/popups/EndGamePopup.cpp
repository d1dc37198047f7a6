#include "game/view/popups/EndGamePopup.h"

#include "game/logic/flow/EndGamePopupEvents.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/model/TimeModel.h"
#include "game/view/ui/TextFormat.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace solitaire {

engine::Event<>& EndGamePopup::CloseEvent()
{
    // The flow's own notification: the result state waits for it to return to play.
    return EndGamePopupEvents::CloseEvent();
}

std::string EndGamePopup::ResultsText(int score, int seconds, int moves, int bestScore, int bestTime, int bestMoves,
                                      bool newScore, bool newTime, bool newMoves)
{
    const std::string record = "<color=#FFD54AFF><b>NEW!</b></color>";
    auto row = [&](korvet::StringIds label, const std::string& value, const std::string& best, bool isNew) {
        return FormatText("{0}:   {1}   ({2})\n", {GameTexts::Get(label), value, isNew ? record : best});
    };
    return FormatText("{0} / {1}\n\n", {GameTexts::Get(korvet::StringIds::ThisGame), GameTexts::Get(korvet::StringIds::BestScores)}) +
           row(korvet::StringIds::Score, std::to_string(score), std::to_string(bestScore), newScore) +
           row(korvet::StringIds::Time, TimeUtility::FormatTime(static_cast<float>(seconds)),
               TimeUtility::FormatTime(static_cast<float>(bestTime)), newTime) +
           row(korvet::StringIds::Moves, std::to_string(moves), std::to_string(bestMoves), newMoves);
}

void EndGamePopup::Initialize(const GameSettingsModel& settings)
{
    GameController& controller = GameController::Instance();
    const int score = controller.Score().ScoreData().Value();
    const int seconds = static_cast<int>(controller.Time().TimeData().GameTime());
    const int moves = controller.Commands().MoveData().MoveCount();
    const StatisticsModel& stats = StatisticsController::Instance().StatisticsData();
    const StatisticsModel::NewRecord record = stats.CheckNewRecord(settings, score, seconds, moves);
    if (auto* label = results.Get()) {
        label->text = ResultsText(score, seconds, moves, stats.GetBestScore(settings), stats.GetBestTime(settings),
                                  stats.GetBestMoves(settings), record.bestScore, record.bestTime, record.bestMoves);
    }
    if (auto* b = newGameButton.Get()) b->onClick.Add([this] {
        GameController::Instance().StartDefaultGame(std::nullopt);
        Close();
    });
    if (auto* b = restartButton.Get()) b->onClick.Add([this] {
        GameController::Instance().RestartGame(0.0f);
        Close();
    });
}

void EndGamePopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void EndGamePopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

void EndGamePopup::Close()
{
    if (HasDisappeared()) return;
    CloseEvent().Invoke();
    Disappear();
}

} // namespace solitaire

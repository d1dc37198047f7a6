#pragma once

#include "game/logic/deals/CardDistribution.h"
#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/rules/MoveCommands.h"
#include "game/logic/model/StackType.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace solitaire {

class GameModel;
class MoveModel;
class ScoreModel;
class TimeModel;

// The saved game: every card in id order, each pile as card ids bottom first, the flags, score,
// time, the undo history (latest first) and the deal with its rule choices. Stored as JSON
// through the data cache; a stored card's pile reference is written but never read back.
struct GameDataSaved {
    struct Card {
        int s = 0;                            // suit value, 1..4 (written as the suit's name)
        int v = 0;                            // 1..13
        bool f = true;                        // face down
        StackType stack = StackType::None;    // the pile that held it when saved
    };

    GameDataSaved() = default;               // an empty record, for reading
    GameDataSaved(const GameModel& gameModel, const ScoreModel& scoreData, const TimeModel& timeData,
                  const MoveModel& moveData);
    GameDataSaved(const GameDataSaved& other);
    GameDataSaved& operator=(const GameDataSaved& other);
    GameDataSaved(GameDataSaved&&) = default;
    GameDataSaved& operator=(GameDataSaved&&) = default;

    const std::vector<int>& PileIds(StackType type) const;
    std::vector<int>& PileIds(StackType type);

    // Why the record cannot be played, or none: it must hold 52 distinct cards (suits 1..4,
    // values 1..13), each id in exactly one pile, commands of the four kinds with fields in
    // range, a valid deal, no negative counts, a time of at most MaxGameTime, a table as play
    // leaves it (foundations ace upwards in their suit, stock face down, waste face up, tableau
    // face down under face up with the top face up, a won game on the foundations), and a
    // history that, taken back whole, leads to the deal of `distribution`.
    std::optional<std::string> Validate() const;

    static constexpr float MaxGameTime = 1.0e9f;   // seconds; beyond it a clock was never run

    std::vector<Card> cards;
    std::vector<int> pile1, pile2, pile3, pile4, pile5, pile6, pile7;
    std::vector<int> buy, discard;
    std::vector<int> fondationC, fondationD, fondationS, fondationH;
    int buyRebuildCount = 0;
    bool usedUndo = false;
    bool usedJoker = false;
    int score = 0;
    float time = 0.0f;
    std::vector<std::unique_ptr<BaseCommand>> moves; // latest first
    int movesCount = 0;
    CardDistribution distribution;
    GameSettingsModel gameSettings;
    bool isWon = false;
};

// The record's JSON form; reading throws (nlohmann or std::invalid_argument) on anything that is
// not what writing produces, including an unknown command type tag.
void to_json(nlohmann::json& json, const GameDataSaved& record);
void from_json(const nlohmann::json& json, GameDataSaved& record);

} // namespace solitaire

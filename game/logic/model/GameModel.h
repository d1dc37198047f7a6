#pragma once

#include "game/logic/deals/CardDistribution.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/model/StackType.h"
#include "engine/core/Event.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace solitaire {

struct GameDataSaved;

// One Klondike game: its 52 cards (owned; a card's id is its index in Cards()), the thirteen
// piles, its own rule choices and the game's flags. Neither copied nor moved: piles and cards
// point at each other.
class GameModel {
public:
    // A new game over the deal (a random one when none, or an invalid one, is given): 52 face-down
    // cards in deal order, in no pile yet, and thirteen empty piles. The controller deals them.
    GameModel(std::optional<std::string> date, std::optional<CardDistribution> distribution,
              const GameSettingsModel& gameSettings);
    // A game rebuilt from a record that passed GameDataSaved::Validate: the cards in record order,
    // the piles from the id lists, the flags; the recycle count through its setter (so a Vegas
    // game raises its event once).
    GameModel(std::optional<std::string> date, const GameDataSaved& savedGame);
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // The piles in the order they were created (walking the game visits them in this order).
    static constexpr std::array<StackType, 13> StackOrder = {
        StackType::S1,  StackType::S2,      StackType::S3,     StackType::S4,    StackType::S5,
        StackType::S6,  StackType::S7,      StackType::Buy,    StackType::Discard, StackType::Hearts,
        StackType::Clubs, StackType::Diamonds, StackType::Spades};

    StackModel& GetStack(StackType type) { return stacks[ToIndex(type)]; }
    const StackModel& GetStack(StackType type) const { return stacks[ToIndex(type)]; }

    std::vector<CardModel>& Cards() { return cards; }
    const std::vector<CardModel>& Cards() const { return cards; }
    CardModel* CardById(int id) { return id >= 0 && id < static_cast<int>(cards.size()) ? &cards[id] : nullptr; }
    const CardModel* CardById(int id) const { return id >= 0 && id < static_cast<int>(cards.size()) ? &cards[id] : nullptr; }

    // How often the waste was turned back into the stock. Setting it raises
    // BuyRebuildCountChangeEventHandler, in Vegas games only.
    int BuyRebuildCount() const { return buyRebuildCount; }
    void SetBuyRebuildCount(int value);
    static engine::Event<int>& BuyRebuildCountChangeEventHandler();

    GameSettingsModel gameSettings;
    bool UsedJoker = false;
    CardDistribution Distribution; // kept so the game can be replayed
    bool IsWon = false;
    std::optional<std::string> Date; // empty for every game this program starts

private:
    void AdoptCards(std::vector<CardModel> list);

    std::vector<CardModel> cards;                   // never resized after construction
    std::array<StackModel, StackTypeSlots> stacks;  // by StackType value; slot 0 unused
    int buyRebuildCount = 0;
};

} // namespace solitaire

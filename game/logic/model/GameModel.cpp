/*
 * Builds a game either from a deal or from a saved record. Both ways end in AdoptCards, which
 * takes over the card list, numbers it and labels the piles; only the saved game then fills the
 * piles, while a new one leaves its cards in none. The recycle event is static, so its listeners
 * serve whichever game is current.
 */
#include "game/logic/model/GameModel.h"

#include "game/logic/save/GameDataSaved.h"
#include "korvet/core/logging/Logger.h"

namespace solitaire {

GameModel::GameModel(std::optional<std::string> date, std::optional<CardDistribution> distribution,
                     const GameSettingsModel& settings)
    : gameSettings(settings), Date(std::move(date))
{
    if (distribution && !distribution->IsValid()) {
        korvet::Logger::LogWarning("A deal that does not hold the 52 cards was replaced by a random deal");
        distribution.reset();
    }
    Distribution = distribution ? std::move(*distribution) : CardDistribution::Random();
    // The cards come from the stored Distribution, so a replay from it yields the same deal order.
    AdoptCards(Distribution.ToCards());
}

GameModel::GameModel(std::optional<std::string> date, const GameDataSaved& savedGame)
    : gameSettings(savedGame.gameSettings), Distribution(savedGame.distribution)
{
    std::vector<CardModel> list;
    list.reserve(savedGame.cards.size());
    for (const GameDataSaved::Card& stored : savedGame.cards) {
        CardModel card(stored.v, static_cast<Suit>(stored.s));
        card.IsFacedDown = stored.f;
        list.push_back(card);
    }
    // Must precede the filling of the piles: it gives the ids that CardById looks up, clears each
    // card's pile, and puts the list in its final place before pointers to the cards are handed
    // out.
    AdoptCards(std::move(list));
    for (StackType type : StackOrder) {
        StackModel& stack = GetStack(type);
        for (int id : savedGame.PileIds(type)) {
            // An id outside the card list gives null and is skipped.
            if (CardModel* card = CardById(id)) stack.Add(*card);
        }
    }
    UsedJoker = savedGame.usedJoker;
    // The rule choices were set in the initializer list, so the setter already knows whether this
    // is a Vegas game.
    SetBuyRebuildCount(savedGame.buyRebuildCount);
    if (date) Date = std::move(date);
    IsWon = savedGame.isWon;
}

void GameModel::AdoptCards(std::vector<CardModel> list)
{
    cards = std::move(list);
    for (int id = 0; id < static_cast<int>(cards.size()); ++id) {
        cards[id].Id = id;
        cards[id].stack = nullptr;
    }
    for (int i = 1; i < StackTypeSlots; ++i) stacks[i].stackType = static_cast<StackType>(i);
}

void GameModel::SetBuyRebuildCount(int value)
{
    buyRebuildCount = value;
    if (gameSettings.VegasScore()) BuyRebuildCountChangeEventHandler().Invoke(value);
}

engine::Event<int>& GameModel::BuyRebuildCountChangeEventHandler()
{
    static engine::Event<int> event;
    return event;
}

} // namespace solitaire

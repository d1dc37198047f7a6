#include "tests/game/support/FittingHistory.h"

#include "game/logic/deals/CardDistribution.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/rules/MoveCommands.h"
#include "game/logic/rules/StackUtility.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace solitaire::testing {

namespace {

// Makes up a history that leads from a deal to the record's table, and the deal itself, so that
// the record passes the saved game's check (its history taken back gives its deal). Worked out
// backwards, as the game takes commands back: every card first goes onto the foundations (or, for
// the 24 cards of the stock, through the waste onto the stock), then the seven tableau piles are
// laid from the foundations. Only legal sources and targets are used.
class HistoryMaker {
public:
    explicit HistoryMaker(GameDataSaved& record) : record(record)
    {
        for (StackType type : StackUtility::StackTypes) piles[ToIndex(type)] = record.PileIds(type);
        for (const GameDataSaved::Card& card : record.cards) faceDown.push_back(card.f);
    }

    void Make()
    {
        constexpr int StockSize = 24;
        if (!Pile(StackType::Buy).empty()) TakeBackRecycle();
        // Face-down cards go to the stock first, where every card lies face down anyway.
        while (static_cast<int>(Pile(StackType::Discard).size()) < StockSize) {
            const std::optional<StackType> from = TopWhere([this](int id) { return faceDown[id]; });
            const std::optional<StackType> any = from ? from : TopWhere([](int) { return true; });
            if (!any) break;
            TakeBackMove(*any, StackType::Discard, false);
        }
        while (!Pile(StackType::Discard).empty()) TakeBackDraw();
        // Face-up cards wait on the hearts foundation, face-down ones on the spades: each pile's
        // top card must be one face up.
        for (StackType pile : StackUtility::Piles) {
            while (!Pile(pile).empty()) {
                TakeBackMove(pile, faceDown[Pile(pile).back()] ? StackType::Spades : StackType::Hearts, false);
            }
        }
        for (int k = 0; k < 7; ++k) {
            const StackType pile = StackUtility::Piles[k];
            for (int i = 0; i <= k; ++i) {
                const bool top = i == k;
                std::optional<StackType> from = FoundationTop([this, top](int id) { return faceDown[id] != top; });
                if (!from) from = FoundationTop([](int) { return true; });
                TakeBackMove(*from, pile, i > 0);
            }
        }
        std::string names;
        std::vector<int> order(52);
        int next = 51;
        for (StackType pile : StackUtility::Piles) {
            for (int id : Pile(pile)) order[next--] = id;
        }
        for (std::size_t i = 0; i < Pile(StackType::Buy).size(); ++i) order[i] = Pile(StackType::Buy)[i];
        for (int token = 0; token < 52; ++token) {
            const GameDataSaved::Card& card = record.cards[order[token]];
            if (token > 0) names += ",";
            names += CardDistribution::CardToString(CardModel(card.v, static_cast<Suit>(card.s)));
        }
        record.distribution = CardDistribution(names);
    }

private:
    std::vector<int>& Pile(StackType type) { return piles[ToIndex(type)]; }

    std::optional<StackType> TopWhere(const std::function<bool(int)>& fits)
    {
        for (StackType type : StackUtility::StackTypes) {
            if (type == StackType::Buy || type == StackType::Discard || Pile(type).empty()) continue;
            if (fits(Pile(type).back())) return type;
        }
        return std::nullopt;
    }
    std::optional<StackType> FoundationTop(const std::function<bool(int)>& fits)
    {
        for (StackType type : StackUtility::Fondations) {
            if (!Pile(type).empty() && fits(Pile(type).back())) return type;
        }
        return std::nullopt;
    }

    // Each records the command whose undo does what the function does, latest first.
    void TakeBackMove(StackType from, StackType onto, bool flipOntoTop)
    {
        const int id = Pile(from).back();
        Pile(from).pop_back();
        if (flipOntoTop && !Pile(onto).empty()) faceDown[Pile(onto).back()] = true;
        Pile(onto).push_back(id);
        auto command = std::make_unique<MoveAllCardFromCommand>();
        command->cards = {id};
        command->sourceStackType = onto;
        command->targetStackType = from;
        command->sourceStackTopCardFlipped = flipOntoTop;
        record.moves.push_back(std::move(command));
    }
    void TakeBackDraw()
    {
        const int id = Pile(StackType::Discard).back();
        Pile(StackType::Discard).pop_back();
        faceDown[id] = true;
        Pile(StackType::Buy).push_back(id);
        auto command = std::make_unique<MoveBuyToDiscardCommand>();
        command->cardToMove = 1;
        record.moves.push_back(std::move(command));
    }
    void TakeBackRecycle()
    {
        std::vector<int>& stock = Pile(StackType::Buy);
        std::reverse(stock.begin(), stock.end());
        for (int id : stock) {
            faceDown[id] = false;
            Pile(StackType::Discard).push_back(id);
        }
        stock.clear();
        record.moves.push_back(std::make_unique<MoveDiscardToBuyCommand>());
    }

    GameDataSaved& record;
    std::array<std::vector<int>, StackTypeSlots> piles;
    std::vector<bool> faceDown;
};

} // namespace

void GiveFittingHistory(GameDataSaved& record)
{
    record.moves.clear();
    HistoryMaker(record).Make();
}

void GiveFittingHistory(GameController& game)
{
    GameDataSaved record = game.BuildSavedGame();
    GiveFittingHistory(record);
    if (!game.RestoreGame(record)) throw std::logic_error("a made-up history did not fit its table");
}

} // namespace solitaire::testing

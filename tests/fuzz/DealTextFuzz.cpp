// The deal text: any text is either refused as a deal or deals 52 distinct cards that read back
// as the same text.

#include "tests/fuzz/FuzzSupport.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/deals/CardDistribution.h"
#include "game/logic/model/GameModel.h"

#include <set>

// Turns each input into a CardDistribution and, if it counts as valid, follows it through the card
// list, back to a distribution, and through a dealt and saved game. Refused texts end early, after
// the conversion to cards. The initializer switches logging off before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const solitaire::CardDistribution deal{std::string(fuzz::Text(data, size))};
    const std::vector<solitaire::CardModel> cards = deal.ToCards();   // any text: no crash
    if (!deal.IsValid()) return 0;
    fuzz::Require(cards.size() == 52, "a valid deal without 52 cards");
    std::set<std::pair<int, int>> distinct;
    // Equal suit and value pairs merge in the set, so one repeated card would leave 51 entries.
    for (const solitaire::CardModel& card : cards) distinct.insert({static_cast<int>(card.Suit), card.Value});
    fuzz::Require(distinct.size() == 52, "a valid deal with a card twice");
    fuzz::Require(solitaire::CardDistribution::FromCards(cards) == deal, "a valid deal that does not read back");

    solitaire::GameController game;
    // Dealing must keep the given deal, not swap in another.
    game.InitializeGameData(std::nullopt, deal, solitaire::GameSettingsModel());
    fuzz::Require(game.GameData()->Distribution == deal, "a valid deal replaced when dealt");
    // An empty optional means the saved game passed; otherwise it holds the reason.
    const std::optional<std::string> error = game.BuildSavedGame().Validate();
    fuzz::Require(!error, "a dealt game is refused: " + error.value_or(""));
    return 0;
}

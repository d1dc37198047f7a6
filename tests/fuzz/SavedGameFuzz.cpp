// The saved game as stored JSON: decode, check, restore, undo everything, play hints, save again.
// Whatever the input, nothing crashes, and a record the check accepts plays on with every card in
// exactly one pile and saves a record the check accepts again.

#include "tests/fuzz/FuzzSupport.h"

#include "game/logic/controller/GameController.h"
#include "tests/game/support/HintPlay.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/save/GameDataSaved.h"
#include "korvet/core/data/DataCache.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

using solitaire::GameController;
using solitaire::StackType;

void RequireEveryCardOnce(const solitaire::GameModel& model, const char* when)
{
    std::array<int, 52> seen{};
    for (StackType type : solitaire::GameModel::StackOrder) {
        for (const solitaire::CardModel* card : model.GetStack(type).Cards) {
            const int index = (static_cast<int>(card->Suit) - 1) * 13 + card->Value - 1;
            fuzz::Require(index >= 0 && index < 52, std::string("a card outside the deck ") + when);
            ++seen[static_cast<std::size_t>(index)];
        }
    }
    for (int count : seen) fuzz::Require(count == 1, std::string("a card not in exactly one pile ") + when);
}


} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    solitaire::GameDataSaved record;
    try {
        record = korvet::DataCache::Deserialize<solitaire::GameDataSaved>(fuzz::Text(data, size));
    } catch (const std::exception&) {
        return 0;   // refused: what every malformed record must be
    }
    if (record.Validate()) return 0;

    GameController game;
    fuzz::Require(game.RestoreGame(record), "a record the check accepts is not restored");
    RequireEveryCardOnce(*game.GameData(), "after the restore");
    while (game.Commands().UndoLastCommand()) {
    }
    RequireEveryCardOnce(*game.GameData(), "after undoing everything");
    for (int i = 0; i < 40 && solitaire::testing::PlayAHint(game); ++i) {
    }
    RequireEveryCardOnce(*game.GameData(), "after playing hints");

    const std::string saved = korvet::DataCache::Serialize(game.BuildSavedGame());
    const auto again = korvet::DataCache::Deserialize<solitaire::GameDataSaved>(saved);
    const std::optional<std::string> error = again.Validate();
    fuzz::Require(!error, "the game saved after play is refused: " + error.value_or(""));
    return 0;
}

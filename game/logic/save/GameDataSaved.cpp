/*
 * Captures a running game as a record, turns the record into JSON and back, and checks that a
 * record can be played. Capture, check, writing and reading all walk the same table of pile
 * fields. Reading only demands the right names and types and throws otherwise; ranges and
 * consistency are left to Validate, which has to run before a read record is played. Validate goes
 * from the cards to the piles, the commands and the table, and later steps index with ids that
 * earlier ones have checked.
 */
#include "game/logic/save/GameDataSaved.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/model/MoveModel.h"
#include "game/logic/model/ScoreModel.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/model/TimeModel.h"

#include "korvet/core/data/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <stdexcept>

namespace solitaire {

namespace {

// Four suits of 13 values. Card ids run from 0 to 51 and serve as indexes into the record's cards
// and the flag arrays below.
constexpr int CardCount = 52;

// The record's pile fields with the piles they hold.
struct PileField {
    const char* name;
    StackType type;
};
// The names are also the JSON keys, so changing one leaves stored games without the field that
// reading looks for. Each type listed needs a case in PileIds, which throws for the others.
constexpr std::array<PileField, 13> pileFields = {{{"pile1", StackType::S1},
                                                   {"pile2", StackType::S2},
                                                   {"pile3", StackType::S3},
                                                   {"pile4", StackType::S4},
                                                   {"pile5", StackType::S5},
                                                   {"pile6", StackType::S6},
                                                   {"pile7", StackType::S7},
                                                   {"buy", StackType::Buy},
                                                   {"discard", StackType::Discard},
                                                   {"fondationC", StackType::Clubs},
                                                   {"fondationD", StackType::Diamonds},
                                                   {"fondationS", StackType::Spades},
                                                   {"fondationH", StackType::Hearts}}};

StackType ReadStackType(const nlohmann::json& json, const char* key)
{
    // A missing key or a value that is not a string throws here, before the name is looked up.
    const std::string& name = json.at(key).get_ref<const std::string&>();
    const std::optional<StackType> type = StackTypeFromName(name);
    if (!type) throw std::invalid_argument(std::string("unknown pile '") + name + "' in " + key);
    return *type;
}

// The "$type" tag picks the class, and the fields of that class are then read by name. A new kind
// of command needs a branch here and another in ValidateCommand, since both refuse what they do
// not know.
std::unique_ptr<BaseCommand> ReadCommand(const nlohmann::json& json)
{
    const std::string& tag = json.at("$type").get_ref<const std::string&>();
    if (tag == MoveAllCardFromCommand::Tag) {
        auto command = std::make_unique<MoveAllCardFromCommand>();
        command->cards = korvet::JsonNumbers::Int32ListAt(json, "cards");
        command->sourceStackType = ReadStackType(json, "sourceStackType");
        command->targetStackType = ReadStackType(json, "targetStackType");
        command->sourceStackTopCardFlipped = json.at("sourceStackTopCardFlipped").get<bool>();
        return command;
    }
    if (tag == MoveBuyToDiscardCommand::Tag) {
        auto command = std::make_unique<MoveBuyToDiscardCommand>();
        command->cardToMove = korvet::JsonNumbers::Int32At(json, "cardToMove");
        return command;
    }
    if (tag == MoveDiscardToBuyCommand::Tag) return std::make_unique<MoveDiscardToBuyCommand>();
    if (tag == MoveWizardCommand::Tag) {
        auto command = std::make_unique<MoveWizardCommand>();
        command->card = korvet::JsonNumbers::Int32At(json, "card");
        command->cardPositionInSourceStack = korvet::JsonNumbers::Int32At(json, "cardPositionInSourceStack");
        command->sourceStackType = ReadStackType(json, "sourceStackType");
        command->targetStackType = ReadStackType(json, "targetStackType");
        return command;
    }
    throw std::invalid_argument("unknown command type '" + tag + "'");
}

// Has to pass before an id is used as an index: 0 and 51 do, -1 and 52 do not.
bool IsCardId(int id)
{
    return id >= 0 && id < CardCount;
}

bool IsTablePile(StackType type)
{
    return IsValidStackType(static_cast<int>(type));
}

bool IsTableau(StackType type)
{
    // This range test, like the one for foundations, depends on the order of the StackType values;
    // a value inserted between S1 and S7 would count as a tableau pile.
    return type >= StackType::S1 && type <= StackType::S7;
}

bool IsFoundation(StackType type)
{
    return type >= StackType::Hearts && type <= StackType::Diamonds;
}

// Returns the reason as a phrase that Validate puts after "history holds", or none. It looks at
// one command by itself; whether the commands fit together is left to the history check that ends
// Validate.
std::optional<std::string> ValidateCommand(const BaseCommand* command)
{
    if (!command) return "an empty command";
    if (const auto* move = dynamic_cast<const MoveAllCardFromCommand*>(command)) {
        if (move->cards.empty() || move->cards.size() > CardCount) return "a move without cards";
        // Flags by card id catch repeats: in the list 7, 20, 7 the third entry finds its flag set.
        // The range test stands first because the id is the index.
        std::array<bool, CardCount> moved{};
        for (int id : move->cards) {
            if (!IsCardId(id)) return "a move of card id " + std::to_string(id);
            if (moved[id]) return "a move of card id " + std::to_string(id) + " twice";
            moved[id] = true;
        }
        // The stock is refused as a source here; cards drawn from it are recorded by the draw
        // command below.
        if (!IsTablePile(move->sourceStackType) || move->sourceStackType == StackType::Buy) return "a move from no pile";
        if (!IsTableau(move->targetStackType) && !IsFoundation(move->targetStackType)) return "a move to no pile";
        if (move->sourceStackType == move->targetStackType) return "a move onto its own pile";
        return std::nullopt;
    }
    if (const auto* draw = dynamic_cast<const MoveBuyToDiscardCommand*>(command)) {
        // Zero to three cards pass, both ends included.
        if (draw->cardToMove < 0 || draw->cardToMove > 3) return "a draw of " + std::to_string(draw->cardToMove) + " cards";
        return std::nullopt;
    }
    if (dynamic_cast<const MoveDiscardToBuyCommand*>(command)) return std::nullopt;
    if (const auto* wizard = dynamic_cast<const MoveWizardCommand*>(command)) {
        if (!IsCardId(wizard->card)) return "a magic move of card id " + std::to_string(wizard->card);
        // Positions count from 0, so 51 is the highest accepted. The pile's actual size at that
        // point of the history is not known here.
        if (wizard->cardPositionInSourceStack < 0 || wizard->cardPositionInSourceStack >= CardCount) {
            return "a magic move from position " + std::to_string(wizard->cardPositionInSourceStack);
        }
        if (!IsTableau(wizard->sourceStackType)) return "a magic move from no tableau pile";
        if (!IsTableau(wizard->targetStackType) && !IsFoundation(wizard->targetStackType)) return "a magic move to no pile";
        return std::nullopt;
    }
    return "a command of an unknown kind";
}

// The table as it stands: foundations built up from the ace in their own suit, the stock face
// down, the waste and the foundations face up, every tableau pile face down under face up with
// its top card face up, and a won game's cards all on the foundations.
std::optional<std::string> ValidateTable(const GameDataSaved& record)
{
    // The lookup has no bounds check. It relies on Validate having found 52 cards and only ids
    // from 0 to 51 before it calls this function.
    const auto card = [&record](int id) -> const GameDataSaved::Card& { return record.cards[static_cast<std::size_t>(id)]; };
    for (const PileField& field : pileFields) {
        const std::vector<int>& ids = record.PileIds(field.type);
        const std::string pile = field.name;
        if (IsFoundation(field.type)) {
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const GameDataSaved::Card& c = card(ids[i]);
                // Ids are listed bottom first, so the card at index 0 must be the ace and the one
                // at index 4 a five. The suit is compared with the pile's own number, which ties
                // the foundation values of StackType to the suit values 1 to 4.
                if (c.s != static_cast<int>(field.type) || c.v != static_cast<int>(i) + 1) return pile + " is not built up from the ace in its suit";
                if (c.f) return pile + " holds a card face down";
            }
        } else if (field.type == StackType::Buy) {
            for (int id : ids) {
                if (!card(id).f) return pile + " holds a card face up";
            }
        } else if (field.type == StackType::Discard) {
            for (int id : ids) {
                if (card(id).f) return pile + " holds a card face down";
            }
        } else {
            // Going upwards, the first face-up card ends the face-down part. Down, down, up, up
            // passes; down, up, down fails at the third card.
            bool faceUpSeen = false;
            for (int id : ids) {
                if (!card(id).f) faceUpSeen = true;
                else if (faceUpSeen) return pile + " holds a card face down over one face up";
            }
            // A pile lying wholly face down passes the loop, so its top card needs this test of
            // its own. An empty pile has no top card and is accepted.
            if (!ids.empty() && card(ids.back()).f) return pile + " has its top card face down";
        }
    }
    if (record.isWon) {
        for (StackType type : {StackType::Hearts, StackType::Spades, StackType::Clubs, StackType::Diamonds}) {
            // Four foundations of 13 make 52, so with each id placed once no other pile can hold a
            // card. The reverse is not tested: full foundations without the won flag pass this
            // step.
            if (record.PileIds(type).size() != 13) return "a game marked won with cards off the foundations";
        }
    }
    return std::nullopt;
}

} // namespace

GameDataSaved::GameDataSaved(const GameModel& gameModel, const ScoreModel& scoreData, const TimeModel& timeData,
                             const MoveModel& moveData)
    : buyRebuildCount(gameModel.BuyRebuildCount()),
      usedUndo(moveData.UsedUndo),
      usedJoker(gameModel.UsedJoker),
      score(scoreData.Value()),
      time(timeData.GameTime()),
      movesCount(moveData.MoveCount()),
      distribution(gameModel.Distribution),
      gameSettings(gameModel.gameSettings),
      isWon(gameModel.IsWon)
{
    cards.reserve(gameModel.Cards().size());
    // The piles refer to cards by id and ValidateTable uses an id as a position in this list, so
    // the model's cards must come in id order.
    for (const CardModel& card : gameModel.Cards()) {
        cards.push_back(Card{static_cast<int>(card.Suit), card.Value, card.IsFacedDown,
                             card.stack ? card.stack->stackType : StackType::None});
    }
    for (const PileField& field : pileFields) {
        std::vector<int>& ids = PileIds(field.type);
        for (const CardModel* card : gameModel.GetStack(field.type).Cards) ids.push_back(card->Id);
    }
    moves.reserve(moveData.CommandStack.size());
    // The walk goes from the back of the command stack, so the first, second and third commands
    // are stored as third, second, first. The record owns clones, and the game's own commands stay
    // where they are.
    for (auto it = moveData.CommandStack.rbegin(); it != moveData.CommandStack.rend(); ++it) moves.push_back((*it)->Clone());
}

// Written out because the commands are held by unique_ptr, which cannot be copied. A field added
// to the struct must be added to this list too, or copies will carry its default value without any
// error.
GameDataSaved::GameDataSaved(const GameDataSaved& other)
    : cards(other.cards),
      pile1(other.pile1), pile2(other.pile2), pile3(other.pile3), pile4(other.pile4),
      pile5(other.pile5), pile6(other.pile6), pile7(other.pile7),
      buy(other.buy), discard(other.discard),
      fondationC(other.fondationC), fondationD(other.fondationD),
      fondationS(other.fondationS), fondationH(other.fondationH),
      buyRebuildCount(other.buyRebuildCount),
      usedUndo(other.usedUndo),
      usedJoker(other.usedJoker),
      score(other.score),
      time(other.time),
      movesCount(other.movesCount),
      distribution(other.distribution),
      gameSettings(other.gameSettings),
      isWon(other.isWon)
{
    moves.reserve(other.moves.size());
    // An empty entry stays empty instead of being dropped, so Validate reports it in a copy as it
    // would in the source.
    for (const auto& command : other.moves) moves.push_back(command ? command->Clone() : nullptr);
}

GameDataSaved& GameDataSaved::operator=(const GameDataSaved& other)
{
    if (this != &other) {
        // The copy is made in full before anything is moved in, so if cloning throws, this record
        // keeps its old contents.
        GameDataSaved copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const std::vector<int>& GameDataSaved::PileIds(StackType type) const
{
    // The other overload only selects a member and changes nothing, so the switch exists once and
    // the result is handed out as const again.
    return const_cast<GameDataSaved*>(this)->PileIds(type);
}

std::vector<int>& GameDataSaved::PileIds(StackType type)
{
    switch (type) {
    case StackType::S1: return pile1;
    case StackType::S2: return pile2;
    case StackType::S3: return pile3;
    case StackType::S4: return pile4;
    case StackType::S5: return pile5;
    case StackType::S6: return pile6;
    case StackType::S7: return pile7;
    case StackType::Buy: return buy;
    case StackType::Discard: return discard;
    case StackType::Clubs: return fondationC;
    case StackType::Diamonds: return fondationD;
    case StackType::Spades: return fondationS;
    case StackType::Hearts: return fondationH;
    // Reached for None, which has no list of ids. A new pile needs a case above as well as a row
    // in pileFields.
    default: throw std::invalid_argument("no pile field for that stack type");
    }
}

// Returns the first reason found. The order matters: sizes and ranges come first because the later
// steps use these values as indexes.
std::optional<std::string> GameDataSaved::Validate() const
{
    if (cards.size() != CardCount) return "the record holds " + std::to_string(cards.size()) + " cards";
    std::array<bool, CardCount> seenCard{};
    for (const Card& card : cards) {
        if (card.s < 1 || card.s > 4) return "a card of suit " + std::to_string(card.s);
        if (card.v < 1 || card.v > 13) return "a card of value " + std::to_string(card.v);
        // Gives each card its own slot from 0 to 51: suit 1 value 1 is 0, suit 2 value 1 is 13,
        // and suit 4 value 13 is 3 * 13 + 12 = 51. The range tests above keep it inside the array.
        const int index = (card.s - 1) * 13 + card.v - 1;
        if (seenCard[index]) return "the card " + std::to_string(card.v) + " of suit " + std::to_string(card.s) + " twice";
        seenCard[index] = true;
    }
    std::array<bool, CardCount> placed{};
    int placedCount = 0;
    for (const PileField& field : pileFields) {
        for (int id : PileIds(field.type)) {
            if (!IsCardId(id)) return std::string("card id ") + std::to_string(id) + " in " + field.name;
            if (placed[id]) return std::string("card id ") + std::to_string(id) + " in two places";
            placed[id] = true;
            ++placedCount;
        }
    }
    // No id is out of range or repeated by now, so a total of 52 means each card lies in exactly
    // one pile; 51 would mean that one is missing.
    if (placedCount != CardCount) return std::to_string(placedCount) + " cards in the piles";
    for (const auto& command : moves) {
        if (std::optional<std::string> error = ValidateCommand(command.get())) return "history holds " + *error;
    }
    if (!distribution.IsValid()) return "the deal does not hold the 52 cards";
    if (buyRebuildCount < 0 || movesCount < 0) return "a negative count";
    // The finite test is needed for NaN, which compares false with both limits and would otherwise
    // get through.
    if (!std::isfinite(time) || time < 0.0f || time > MaxGameTime) return "a game time of " + std::to_string(time);
    if (std::optional<std::string> error = ValidateTable(*this)) return error;
    // Runs last, once the cards, piles, commands, deal and table have each passed by themselves.
    return GameController::CheckHistoryLeadsToDeal(*this);
}

void to_json(nlohmann::json& json, const GameDataSaved& record)
{
    json = nlohmann::json::object();
    nlohmann::json cards = nlohmann::json::array();
    for (const GameDataSaved::Card& card : record.cards) {
        const std::string_view pile = StackTypeName(card.stack);
        cards.push_back({{"s", std::string(SuitName(static_cast<Suit>(card.s)))},
                         {"v", card.v},
                         {"f", card.f},
                         {"stack", pile.empty() ? nlohmann::json() : nlohmann::json{{"stackType", std::string(pile)}}}});
    }
    json["cards"] = std::move(cards);
    for (const PileField& field : pileFields) json[field.name] = record.PileIds(field.type);
    json["buyRebuildCount"] = record.buyRebuildCount;
    json["usedUndo"] = record.usedUndo;
    json["usedJoker"] = record.usedJoker;
    json["score"] = record.score;
    json["time"] = record.time;
    nlohmann::json moves = nlohmann::json::array();
    for (const auto& command : record.moves) {
        // Reading needs an object with a tag for each command, so an empty entry is left out
        // instead of being written as null.
        if (!command) continue;
        nlohmann::json element = nlohmann::json::object();
        command->WriteFields(element);
        // This is the tag by which ReadCommand picks the class to create.
        element["$type"] = std::string(command->TypeName());
        moves.push_back(std::move(element));
    }
    json["moves"] = std::move(moves);
    json["movesCount"] = record.movesCount;
    json["distribution"] = {{"cardNames", record.distribution.cardNames}};
    json["gameSettings"] = {{"draw3", record.gameSettings.Draw3()}, {"vegasScore", record.gameSettings.VegasScore()}};
    json["isWon"] = record.isWon;
}

void from_json(const nlohmann::json& json, GameDataSaved& record)
{
    // Everything is read into a local record, so an exception halfway leaves the caller's record
    // as it was.
    GameDataSaved read;
    for (const nlohmann::json& card : json.at("cards")) {
        const std::string& suitName = card.at("s").get_ref<const std::string&>();
        const std::optional<Suit> suit = SuitFromName(suitName);
        if (!suit) throw std::invalid_argument("unknown suit '" + suitName + "'");
        // The pile reference is kept for what it says, but the piles are rebuilt from the id lists.
        StackType pile = StackType::None;
        const auto stack = card.find("stack");
        if (stack != card.end() && stack->is_object()) {
            const auto type = stack->find("stackType");
            // Unlike the other fields, a missing, null or unknown pile name is no error here and
            // simply gives None.
            if (type != stack->end() && type->is_string()) pile = StackTypeFromName(type->get<std::string>()).value_or(StackType::None);
        }
        // The value is taken as it comes: a 99 is read here and refused later by Validate.
        read.cards.push_back(GameDataSaved::Card{static_cast<int>(*suit), korvet::JsonNumbers::Int32At(card, "v"), card.at("f").get<bool>(), pile});
    }
    for (const PileField& field : pileFields) read.PileIds(field.type) = korvet::JsonNumbers::Int32ListAt(json, field.name);
    read.buyRebuildCount = korvet::JsonNumbers::Int32At(json, "buyRebuildCount");
    read.usedUndo = json.at("usedUndo").get<bool>();
    read.usedJoker = json.at("usedJoker").get<bool>();
    read.score = korvet::JsonNumbers::Int32At(json, "score");
    read.time = korvet::JsonNumbers::FloatAt(json, "time");
    // The stored order, latest first, is kept as it is.
    for (const nlohmann::json& command : json.at("moves")) read.moves.push_back(ReadCommand(command));
    read.movesCount = korvet::JsonNumbers::Int32At(json, "movesCount");
    read.distribution = CardDistribution(json.at("distribution").at("cardNames").get<std::string>());
    const nlohmann::json& settings = json.at("gameSettings");
    read.gameSettings = GameSettingsModel(settings.at("draw3").get<bool>(), settings.at("vegasScore").get<bool>());
    read.isWon = json.at("isWon").get<bool>();
    // Reached only when each field has been read; the move hands over the commands without cloning
    // them.
    record = std::move(read);
}

} // namespace solitaire

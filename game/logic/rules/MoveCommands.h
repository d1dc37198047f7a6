#pragma once

#include "game/logic/model/StackType.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace solitaire {

class CardModel;
class GameController;
class StackModel;

// One change the player makes to the table. A command keeps only card ids and pile types, so it
// stays valid across a save and restore; it moves, turns, scores, lays out and sounds on the game
// of the controller it is run on, and its undo gives back exactly what it did.
class BaseCommand {
public:
    virtual ~BaseCommand() = default;
    virtual void _Do(GameController& game) = 0;
    virtual void _Undo(GameController& game) = 0;
    // Whether the command can act on the table as it is now; one that cannot is not run, kept or counted.
    virtual bool CanDo(const GameController&) const { return true; }

    // The class name, which the saved game stores as the command's type tag.
    virtual std::string_view TypeName() const = 0;
    virtual void WriteFields(nlohmann::json& json) const = 0;
    virtual std::unique_ptr<BaseCommand> Clone() const = 0;
};

// A card and every card above it, onto another pile.
class MoveAllCardFromCommand : public BaseCommand {
public:
    static constexpr std::string_view Tag = "MoveAllCardFromCommand";

    MoveAllCardFromCommand() = default;
    // The run, bottom card first (not empty: std::invalid_argument), onto target; a foundation
    // target becomes the first card's own suit foundation.
    MoveAllCardFromCommand(const std::vector<CardModel*>& cards, const StackModel& target);

    void _Do(GameController& game) override;
    void _Undo(GameController& game) override;
    std::string_view TypeName() const override { return Tag; }
    void WriteFields(nlohmann::json& json) const override;
    std::unique_ptr<BaseCommand> Clone() const override { return std::make_unique<MoveAllCardFromCommand>(*this); }

    std::vector<int> cards;
    StackType sourceStackType = StackType::None;
    StackType targetStackType = StackType::None;
    bool sourceStackTopCardFlipped = false;
};

// A draw: up to three (draw three) or one card from the stock to the waste, turned face up.
class MoveBuyToDiscardCommand : public BaseCommand {
public:
    static constexpr std::string_view Tag = "MoveBuyToDiscardCommand";

    void _Do(GameController& game) override;
    void _Undo(GameController& game) override;
    std::string_view TypeName() const override { return Tag; }
    void WriteFields(nlohmann::json& json) const override;
    std::unique_ptr<BaseCommand> Clone() const override { return std::make_unique<MoveBuyToDiscardCommand>(*this); }

    int cardToMove = 0;
};

// A recycle: the waste turned back into the stock. It acts only on an empty stock.
class MoveDiscardToBuyCommand : public BaseCommand {
public:
    static constexpr std::string_view Tag = "MoveDiscardToBuyCommand";

    void _Do(GameController& game) override;
    void _Undo(GameController& game) override;
    bool CanDo(const GameController& game) const override;
    std::string_view TypeName() const override { return Tag; }
    void WriteFields(nlohmann::json&) const override {}
    std::unique_ptr<BaseCommand> Clone() const override { return std::make_unique<MoveDiscardToBuyCommand>(*this); }
};

// The magic move: a face-down tableau card alone, turned up, onto a pile that accepts it.
class MoveWizardCommand : public BaseCommand {
public:
    static constexpr std::string_view Tag = "MoveWizardCommand";

    MoveWizardCommand() = default;
    MoveWizardCommand(const CardModel& card, const StackModel& target);

    void _Do(GameController& game) override;
    void _Undo(GameController& game) override;
    std::string_view TypeName() const override { return Tag; }
    void WriteFields(nlohmann::json& json) const override;
    std::unique_ptr<BaseCommand> Clone() const override { return std::make_unique<MoveWizardCommand>(*this); }

    int card = -1;
    int cardPositionInSourceStack = 0;
    StackType sourceStackType = StackType::None;
    StackType targetStackType = StackType::None;
};

} // namespace solitaire

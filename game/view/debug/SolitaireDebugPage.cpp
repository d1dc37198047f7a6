/*
 * Offers debug actions for the running game and carries them out. It keeps no game state: the
 * handlers look up the game, the board view or the screen manager at the moment they run, and the
 * ones written here do nothing when that object is missing. AutoPlay plays through the same
 * command objects as ordinary moves, while ForceWin moves the cards directly, so it has to clean
 * up the command history and lay the table out again before it ends the game.
 */
#include "game/view/debug/SolitaireDebugPage.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/flow/PopupType.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/ports/IScreenManager.h"
#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/rules/CommandController.h"
#include "game/logic/rules/MoveCommands.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/settings/GameSettingsModel.h"
#include "game/view/board/GameView.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/ui/UIManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugpages/DeviceFacts.h"
#include "korvet/debugpages/LibraryPages.h"
#include "korvet/remoteconfig/FirebaseServices.h"

#include <algorithm>

namespace solitaire {

namespace {

// Both range checks rely on the order of StackType: S1 to S7 must stay contiguous, and so must the
// four foundations from Hearts to Diamonds.
bool IsTableau(StackType type) { return type >= StackType::S1 && type <= StackType::S7; }
bool IsFoundation(StackType type) { return type >= StackType::Hearts && type <= StackType::Diamonds; }

StackType FoundationOf(Suit suit)
{
    switch (suit) {
    case Suit::Hearts: return StackType::Hearts;
    case Suit::Spades: return StackType::Spades;
    case Suit::Clubs: return StackType::Clubs;
    case Suit::Diamonds: return StackType::Diamonds;
    // None tells PreFillFondations to leave a card of no known suit where it is.
    default: return StackType::None;
    }
}

} // namespace

const std::vector<std::string>& SolitaireDebugPage::AnimationOptions()
{
    static const std::vector<std::string> options{"Auto", "Hearts", "Spades", "Clubs", "Diamonds"};
    return options;
}

// Asks AvailableMoveUtility for one move and turns its answer into a command. The return value is
// the command's own result, or false when there is no game, no move, or the game is won or
// completing itself.
bool SolitaireDebugPage::AutoPlay()
{
    GameController& controller = GameController::Instance();
    GameModel* game = controller.GameData();
    if (!game || game->IsWon || controller.IsAutoCompleting()) return false;
    CardModel* card = nullptr;
    std::optional<StackType> target;
    if (!AvailableMoveUtility::CheckAvailableMove(*game, card, target) || !target) return false;
    // A target outside the tableau and the foundations is a stock action: Buy brings the discard
    // pile back, and other targets take from the buy stack to the discard. The card is not looked
    // at here, so its null check comes later.
    if (!IsTableau(*target) && !IsFoundation(*target)) {
        if (*target == StackType::Buy) {
            return controller.Commands().DoCommand(std::make_unique<MoveDiscardToBuyCommand>());
        }
        return controller.Commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    }
    if (!card || !card->stack) return false;
    StackModel& source = *card->stack;
    // The range starts at the found card's own index, so the move is not limited to the top card
    // of a stack.
    const std::vector<CardModel*> run = source.GetRange(source.IndexOf(*card), source.Count());
    if (run.empty()) return false;
    return controller.Commands().DoCommand(std::make_unique<MoveAllCardFromCommand>(run, game->GetStack(*target)));
}

void SolitaireDebugPage::PreFillFondations()
{
    GameController& controller = GameController::Instance();
    GameModel* game = controller.GameData();
    if (!game) return;
    // The loop walks the game's own card list while the stacks hold just pointers into it, so
    // moving a card between stacks does not disturb the iteration.
    for (CardModel& card : game->Cards()) {
        controller.FlipCardTo(card, false);
        const StackType foundation = FoundationOf(card.Suit);
        if (foundation != StackType::None) CardUtility::MoveCard(card, game->GetStack(foundation));
    }
    for (StackType foundation : {StackType::Hearts, StackType::Spades, StackType::Clubs, StackType::Diamonds}) {
        // Cards arrive in the order of the game's card list, not by rank. Sorting the pointers by
        // Value puts them in foundation order: arrivals 7, 1, 12 become 1, 7, 12.
        std::vector<CardModel*>& cards = game->GetStack(foundation).Cards;
        std::stable_sort(cards.begin(), cards.end(), [](const CardModel* a, const CardModel* b) { return a->Value < b->Value; });
    }
}

bool SolitaireDebugPage::ForceWin()
{
    GameController& controller = GameController::Instance();
    GameModel* game = controller.GameData();
    if (!game) {
        korvet::Logger::LogWarning("Win: there is no game");
        return false;
    }
    if (game->IsWon || controller.IsAutoCompleting()) {
        korvet::Logger::LogWarning("Win: the game is already won or finishing; nothing done");
        return false;
    }
    PreFillFondations();
    // The recorded moves no longer describe the table: undoing them would replay stale commands.
    controller.Commands().MoveData().CommandStack.clear();
    if (IScreenManager* screens = controller.GetScreenManager()) screens->SetHUDInteractable(false);
    // The cards were moved in the model alone, so the views are laid out again before the end of
    // the game is announced.
    controller.RearrangeAllStacks();
    controller.EndGame(true);
    return true;
}

void SolitaireDebugPage::OnAnimationTypeChanged(int index)
{
    GameView* view = GameView::Instance();
    // Index 0 is "Auto" and switches the override off. Indices 1 to 4 are cast straight to
    // StackType, so the order of AnimationOptions must match the numeric values of the
    // foundations. Anything else is ignored.
    if (!view || index < 0 || index > 4) return;
    view->UseDebugAnimatedStack = index != 0;
    view->DebugAnimatedStack = static_cast<StackType>(index);
}

void SolitaireDebugPage::BuildPage()
{
    AddToggle("AppodealDebugMode", true, [](bool) {});
    AddRepeatButton("AutoPlay", [] { AutoPlay(); });
    AddButton("Magic", [] { GameController::Instance().TryMoveWizard(); }, "TryMoveWizard");
    AddButton("Win", [] { ForceWin(); }, "ForceWin");
    AddButton("End game", [] {
        UIManager* screens = UIManager::Instance();
        if (!screens) return;
        // The cast also covers a popup that was not opened: a null or a different type skips
        // Initialize. The popup gets default settings, not those of the current game.
        if (auto* popup = dynamic_cast<EndGamePopup*>(screens->OpenPopup(PopupType::END_GAME, false))) {
            popup->Initialize(GameSettingsModel{});
        }
    }, "EndGame");
    AddButton("Blocked", [] {
        UIManager* screens = UIManager::Instance();
        if (!screens) return;
        if (auto* popup = dynamic_cast<GameBlockedPopup*>(screens->OpenPopup(PopupType::GAME_BLOCKED, false))) {
            popup->Initialise();
        }
    }, "Blocked");
    AddButton("Firebase TokenID", [] { korvet::FirebaseUtils::LogFirebaseTokenID(); }, "LogFirebaseTokenID");
    AddButton("Copy Distribution to Clipboard", [] {
        if (const GameModel* game = GameController::Instance().GameData()) korvet::DebugClipboard::Set(game->Distribution.ToString());
    }, "CopyDistribution");
    AddDropdownParam("Animation", AnimationOptions(), [](int index) { OnAnimationTypeChanged(index); });
}

} // namespace solitaire

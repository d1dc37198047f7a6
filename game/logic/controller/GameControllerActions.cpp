// The player's half of the game controller: touches on cards and piles, the HUD's undo, hint and
// magic actions, and what follows every move (the automatic finish and the blocked-game check).

#include "game/logic/controller/GameController.h"
#include "korvet/native/NativePopups.h"

#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/ports/IGameAds.h"
#include "game/logic/ports/IGameView.h"
#include "game/logic/ports/IScreenManager.h"
#include "game/logic/rules/MoveUtility.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/SuitUtility.h"
#include "engine/core/Component.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/INativePopups.h"

namespace solitaire {

namespace {

// Title and button stay the same for the magic button's notices, so a caller picks only the
// message: an advert that could not be shown, or one closed before its reward.
void ShowNotice(korvet::StringIds message)
{
    korvet::NativePopups::Notify(GameTexts::Get(korvet::StringIds::Magic), GameTexts::Get(message),
                                 GameTexts::Get(korvet::StringIds::misc_ok), {});
}

} // namespace

// ---- Player input -------------------------------------------------------------------------------------

void GameController::OnCardClickedDown(int cardID)
{
    // Only remembered here; nothing is played until OnCardClickedUp compares this id with the card
    // under the release.
    cardPressedID = cardID;
}

void GameController::OnCardClickedUp(int cardID)
{
    if (!gameData) return;
    CardModel* released = gameData->CardById(cardID);
    if (!released) return;
    const CardModel* pressed = gameData->CardById(cardPressedID);
    StackModel& waste = gameData->GetStack(StackType::Discard);
    // A finger that slid across the fanned waste still means its top card.
    if (released->stack == &waste && pressed && pressed->stack == &waste) {
        // The top card is played whichever waste cards were touched: pressing the lowest visible
        // one and releasing on its neighbour still plays the top.
        if (CardModel* top = waste.Top()) AutoPlay(*top);
        timeController.Start();
    } else if (cardID == cardPressedID) {
        // Outside the waste, press and release must hit the same card. Sliding from one card to
        // another plays nothing and leaves the clock alone.
        AutoPlay(*released);
        timeController.Start();
    }
}

void GameController::OnCardDrag(int cardID, const engine::Vector2& pointer)
{
    if (!gameData) return;
    if (CardModel* card = gameData->CardById(cardID); card && CardUtility::IsCardDraggable(*card)) {
        // Only the views follow the finger; the model keeps the cards in their pile until
        // OnCardDrop issues a command.
        DragCardsFrom(*card, pointer);
    }
    // Runs even when the card cannot be dragged, so an attempted drag is enough to start the
    // clock.
    timeController.Start();
}

void GameController::OnCardDrop(int cardID, const engine::Vector2& pointer)
{
    if (!gameData) return;
    CardModel* card = gameData->CardById(cardID);
    if (!card || !card->stack || !CardUtility::IsCardDraggable(*card)) return;
    StackModel& source = *card->stack;
    // Without a game view there is no target, and the drop ends in the rearranging below.
    std::optional<StackType> target = gameView ? gameView->TryDropCardOnStack(cardID, pointer) : std::nullopt;
    // Any foundation under the finger stands for the one of the card's own suit, so a heart
    // released over the spade foundation is still tried on the heart foundation.
    if (target && StackUtility::IsFondation(*target)) target = SuitUtility::ToFondation(card->Suit);
    if (target && StackUtility::StackAcceptMove(*gameData, gameData->GetStack(*target), *card, false)) {
        // The dropped card takes along the cards lying on it, from its index to the end of the
        // pile.
        std::vector<CardModel*> run = source.GetRange(source.IndexOf(*card), source.Count());
        if (!run.empty()) {
            commandController.DoCommand(std::make_unique<MoveAllCardFromCommand>(run, gameData->GetStack(*target)));
            return;
        }
    }
    // Reached with no target, a refused move or an empty run. Dragging moved only the views, so
    // laying the source pile out again brings the cards back to their places.
    RearrangeStackCards(source);
}

void GameController::OnStackClicked(StackType stackType)
{
    if (!gameData || stackType != StackType::Buy) return;
    if (!CanRebuildBuyStack() && !gameData->IsWon && !isAutoCompleting) {
        if (IScreenManager* screens = Screens()) screens->DisplayVegasInformationDialog();
        return;
    }
    // With the waste empty as well there is nothing to turn over: no command is issued and the
    // clock is not started.
    if (!gameData->GetStack(StackType::Discard).Empty()) {
        commandController.DoCommand(std::make_unique<MoveDiscardToBuyCommand>());
        timeController.Start();
    }
}

// ---- HUD actions -----------------------------------------------------------------------------------------

void GameController::UndoLastMove()
{
    timeController.Start();
    commandController.UndoLastCommand();
}

bool GameController::TryShowHintMove()
{
    timeController.Start();
    if (!gameData) return false;
    CardModel* card = nullptr;
    std::optional<StackType> target;
    // Leaving here comes before the penalty, which is why a search that finds nothing, or names no
    // target pile, costs no points.
    if (!AvailableMoveUtility::CheckAvailableMove(*gameData, card, target) || !target) return false;
    // The search may name a target without a card; the view then gets -1 as the card id.
    if (gameView) gameView->ShowHint(card ? card->Id : -1, *target);
    scoreController.ApplyPenaltyForHint();
    return true;
}

void GameController::ShowHintOrBlockedGame()
{
    // The hint is tried first, so a dated game still gets its hints and only the popup is withheld
    // from it.
    if (TryShowHintMove() || IsCurrentGameDailyChallenge()) return;
    IScreenManager* screens = Screens();
    // The flag is set only when the popup was really displayed; otherwise the delayed check after
    // a later move may still show it.
    if (screens && screens->DisplayPopup(PopupType::GAME_BLOCKED, false)) gameBlockedDisplayed = true;
}

void GameController::RequestWizardMove()
{
    if (!gameData) return;
    // An advert is worth watching only when the move it pays for exists.
    if (!MoveUtility::FindWizardMove(*gameData)) {
        // TryMoveWizard repeats the search, finds nothing and shows the not-available popup, so
        // the player is spared an advert for no gain.
        TryMoveWizard();
        return;
    }
    IGameAds* ads = korvet::ServiceLocator<IGameAds>::Instance();
    if (!ads || !ads->IsRewardedAvailable()) {
        TryMoveWizard();
        return;
    }
    // The advert answers later; the controller outlives it (the program's lives for the run).
    const bool shown = ads->ShowRewarded([this] { TryMoveWizard(); }, [this] { CancelWizardAds(); });
    if (!shown) ShowNotice(korvet::StringIds::RewardFailMessage);
}

void GameController::TryMoveWizard()
{
    if (!gameData) return;
    timeController.Start();
    // Searched afresh instead of passed in, because the table may have changed between the request
    // and the advert's reward.
    const std::optional<MoveUtility::WizardMove> move = MoveUtility::FindWizardMove(*gameData);
    if (!move) {
        if (IScreenManager* screens = Screens()) screens->DisplayNotificationPopup(NotificationType::NO_JOKER);
        return;
    }
    // The game is marked as having used the joker only when the command is accepted, not merely
    // when a move was found.
    if (commandController.DoCommand(std::make_unique<MoveWizardCommand>(*move->card, gameData->GetStack(move->target)))) {
        gameData->UsedJoker = true;
    }
}

void GameController::CancelWizardAds()
{
    ShowNotice(korvet::StringIds::UseMagic);
}

// ---- Moves and what follows them ----------------------------------------------------------------------------

void GameController::AutoPlay(CardModel& card)
{
    if (!gameData || !card.stack) return;
    // Stock cards are handled before the draggable test, since tapping one means a draw and not a
    // move of that card.
    if (card.stack->stackType == StackType::Buy) {
        commandController.DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
        return;
    }
    // A card that cannot be picked up is ignored silently; the shake is kept for one that can be
    // but fits nowhere.
    if (!CardUtility::IsCardDraggable(card)) return;
    if (const std::optional<StackType> target = MoveUtility::AutoPlayTarget(*gameData, card)) {
        StackModel& source = *card.stack;
        std::vector<CardModel*> run = source.GetRange(source.IndexOf(card), source.Count());
        if (!run.empty()) {
            commandController.DoCommand(std::make_unique<MoveAllCardFromCommand>(run, gameData->GetStack(*target)));
        }
        return;
    }
    if (gameView) gameView->ShakeCard(card.Id);
}

void GameController::DragCardsFrom(CardModel& card, const engine::Vector2& pointer)
{
    if (!gameView || !card.stack) return;
    const engine::Vector3 world = gameView->ScreenToWorldPoint(pointer);
    const engine::Vector3 grab(world.x, world.y, 0.0f);
    const StackModel& source = *card.stack;
    const std::vector<CardModel*> run = source.GetRange(source.IndexOf(card), source.Count());
    for (int k = 0; k < static_cast<int>(run.size()); ++k) {
        // Each card is offset by its place in the run, not in the pile: the grabbed card uses 0,
        // the next one 1, so the run stays fanned under the finger.
        gameView->UpdateCardPosition(run[k]->Id, grab + CardUtility::GetCardDragLocalPosition(k), true);
    }
}

void GameController::OnMoveDone()
{
    // The automatic finish issues ordinary commands; ignoring moves while it runs keeps them from
    // starting a second finish.
    if (!gameData || isAutoCompleting) return;
    // The round is reported as started when the move count stands at 1, not on every later move.
    if (commandController.MoveData().MoveCount() == 1) {
        if (korvet::EventManager* events = korvet::EventManager::Instance()) events->EmitGameRoundStarted();
    }
    CheckGameStateAfterMove();
}

void GameController::CheckGameStateAfterMove()
{
    if (!gameData || isAutoCompleting) return;
    // Both routines run on the view's host, so a game without a view gets neither the finish nor
    // the blocked-game check.
    engine::Component* host = gameView ? gameView->RoutineHost() : nullptr;
    if (!host) return;
    if (CanAutoCompleteGame()) {
        // A blocked-game check still waiting would switch the HUD back on at its end, in the
        // middle of the finish.
        if (blockedGameRoutine.IsRunning()) host->StopRoutine(blockedGameRoutine);
        autoCompleteRoutine = host->StartRoutine(C_AutoCompleteGame(AutoCompleteMoveDelay));
        return;
    }
    // One waiting check at a time: a move the search does not count (a draw) must not start a second.
    if (!gameBlockedDisplayed && !blockedGameRoutine.IsRunning() && !HasAvailableMove()) {
        blockedGameRoutine = host->StartRoutine(C_DelayedDisplayBlockedGamePopup(BlockedGamePopupDelay));
    }
}

bool GameController::HasAvailableMove() const
{
    if (!gameData) return false;
    CardModel* card = nullptr;
    std::optional<StackType> target;
    // Only the result matters here: a move found without a target still counts as available,
    // although TryShowHintMove would not show it.
    return AvailableMoveUtility::CheckAvailableMove(*gameData, card, target);
}

// Plays top cards to the foundations, at most one per pile in each sweep, pausing after each move,
// until the tableau is empty and the game is won. At a delay of 0.1 seconds, 20 remaining cards
// take at least 2 seconds.
engine::Routine GameController::C_AutoCompleteGame(float moveDelay)
{
    SetHudInteractable(false);
    if (gameView) gameView->SetForceFullAnimation(true);
    isAutoCompleting = true;
    // Used only for comparison: a different pointer after a pause means the game was replaced and
    // this routine must not touch the new one.
    const GameModel* game = gameData.get();
    while (gameData && gameData.get() == game) {
        bool tableauEmpty = true;
        for (StackType pile : StackUtility::Piles) tableauEmpty = tableauEmpty && gameData->GetStack(pile).Empty();
        if (tableauEmpty) {
            isAutoCompleting = false;
            if (gameView) gameView->SetForceFullAnimation(false);
            // The handle is dropped before EndGame, so a StopRoutines reached from there would not
            // try to stop the routine it is called from.
            autoCompleteRoutine = {};
            PlaySound(SoundType::WIN);
            EndGame(true);
            co_return;
        }
        bool moved = false;
        for (StackType pile : StackUtility::Piles) {
            // The pause below returns into this loop, so the game is checked again before the next
            // pile is read.
            if (!gameData || gameData.get() != game) break;
            CardModel* top = gameData->GetStack(pile).Top();
            if (!top) continue;
            for (StackType foundation : StackUtility::Fondations) {
                if (!StackUtility::StackAcceptMove(*gameData, gameData->GetStack(foundation), *top, false)) continue;
                commandController.DoCommand(
                    std::make_unique<MoveAllCardFromCommand>(std::vector<CardModel*>{top}, gameData->GetStack(foundation)));
                moved = true;
                co_await engine::WaitForSeconds{moveDelay};
                break;
            }
        }
        if (!moved) {
            // Only a table the rules could not have produced gets here; the player takes over.
            isAutoCompleting = false;
            if (gameView) gameView->SetForceFullAnimation(false);
            SetHudInteractable(true);
            co_return;
        }
    }
    isAutoCompleting = false;
}

engine::Routine GameController::C_DelayedDisplayBlockedGamePopup(float delay)
{
    // The HUD is locked for the length of the wait and released at the end whether or not the game
    // proves blocked.
    SetHudInteractable(false);
    co_await engine::WaitForSeconds{delay};
    // The popup may have been shown meanwhile (the hint button), or the finish may have begun.
    if (gameData && !gameBlockedDisplayed && !isAutoCompleting && !HasAvailableMove()) {
        // A dated game gets the warning sound but no popup.
        if (!gameData->Date) {
            if (IScreenManager* screens = Screens()) screens->DisplayPopup(PopupType::GAME_BLOCKED, false);
        }
        PlaySound(SoundType::WARNING);
        // Set even when no popup appeared, so later moves do not start the check and its sound
        // again.
        gameBlockedDisplayed = true;
    }
    SetHudInteractable(true);
}

void GameController::StopRoutines()
{
    if (autoCompleteRoutine.IsRunning()) engine::Routines::Stop(autoCompleteRoutine, nullptr);
    if (blockedGameRoutine.IsRunning()) engine::Routines::Stop(blockedGameRoutine, nullptr);
    autoCompleteRoutine = {};
    blockedGameRoutine = {};
    // A stopped finish never reaches its own cleanup, so the flag and the forced animation are
    // undone here; a flag left set would make OnMoveDone ignore every later move.
    if (isAutoCompleting) {
        isAutoCompleting = false;
        if (gameView) gameView->SetForceFullAnimation(false);
    }
}

} // namespace solitaire

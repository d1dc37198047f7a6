/*
 * Turns a suggested move into card ids and landing positions by reading the game as it stands
 * before the move. The destination selects one of three cases: a run lifted from the first card's
 * pile, the whole waste going back to the stock, or a draw from the stock. The landing places then
 * come from the destination pile's present size plus the number of moving cards, and the result
 * goes to the table if there is one.
 */
#include "game/view/board/HintMoveRenderer.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/SuitUtility.h"
#include "game/view/board/GameView.h"

#include <algorithm>

namespace solitaire {

HintMoveRenderer::Preview HintMoveRenderer::Plan(const CardModel* firstCardToMove, StackType targetType) const
{
    Preview preview;
    std::vector<const CardModel*> moved;
    StackType target = targetType;
    if (StackUtility::IsPile(targetType) || StackUtility::IsFondation(targetType)) {
        // Early returns leave the preview empty with target None, because the target is stored
        // only after the cards are known.
        if (!firstCardToMove || !firstCardToMove->stack) return preview;
        const StackModel& from = *firstCardToMove->stack;
        const int start = from.IndexOf(*firstCardToMove);
        if (start < 0) return preview;
        for (int i = start; i < from.Count(); ++i) moved.push_back(from.Cards[static_cast<std::size_t>(i)]);
        // The first card's suit picks the foundation, so the one the caller named may be replaced.
        if (StackUtility::IsFondation(targetType)) target = SuitUtility::ToFondation(moved.front()->Suit);
    } else if (targetType == StackType::Buy) {
        for (const CardModel* card : context.GetStack(StackType::Discard).Cards) moved.push_back(card);
    } else {
        // Every remaining type lands here and is treated as a draw; firstCardToMove is not read
        // and may be null.
        const StackModel& stock = context.GetStack(StackType::Buy);
        const int drawSize = context.gameSettings.Draw3() ? 3 : 1;
        const int n = std::min(stock.Count(), drawSize);
        // Takes the end of the stock in stored order: with 24 cards and draw three, n is 3 and
        // indexes 21 to 23 are taken. An empty stock gives n = 0 and no cards.
        for (int i = stock.Count() - n; i < stock.Count(); ++i) moved.push_back(stock.Cards[static_cast<std::size_t>(i)]);
        target = StackType::Discard;
    }
    preview.target = target;
    GameView* view = GameView::Instance();
    const StackModel& targetStack = context.GetStack(target);
    const engine::Vector3 base = view ? view->GetStackPosition(target) : engine::Vector3{};
    const int c = targetStack.Count();
    const int m = static_cast<int>(moved.size());
    const float hud = view && StackUtility::IsPile(target) ? view->GetHudBottomLineInStack(target) : StackUtility::NoHudLine;
    for (int i = 0; i < m; ++i) {
        preview.cardIds.push_back(moved[static_cast<std::size_t>(i)]->Id);
        // Each card is placed as if the whole run had already arrived: two cards joining a pile of
        // four use indexes 4 and 5 of a pile of 6.
        preview.positions.push_back(base + StackUtility::CardLocalPositionInStack(targetStack, c + i, c + m, hud));
    }
    return preview;
}

void HintMoveRenderer::Show(const CardModel* firstCardToMove, StackType targetType) const
{
    const Preview preview = Plan(firstCardToMove, targetType);
    if (GameView* view = GameView::Instance()) view->PreviewMove(preview.cardIds, preview.positions, preview.target);
}

} // namespace solitaire

#pragma once

// The game's debug page "Solitaire": play a move, force the magic move or a win, show the
// end-of-game and blocked-game popups, log the instance token, copy the deal, and choose the
// foundation the win animation uses.
//
// "Win" acts only on a game that is neither won nor finishing by itself: it lays every card on
// its foundation, clears the undo history (its commands no longer match the table), blocks the
// HUD and ends the game as won, so the win is counted once.

#include "korvet/debugmenu/DebugMenuPage.h"

namespace solitaire {

class SolitaireDebugPage : public korvet::DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Solitaire"; }

    static bool AutoPlay();                     // one move; false when none was found
    static bool ForceWin();                     // false (and logged) when the game cannot be won now
    static void PreFillFondations();
    static void OnAnimationTypeChanged(int index);
    static const std::vector<std::string>& AnimationOptions();   // "Auto", then the four suits

protected:
    void BuildPage() override;
};

} // namespace solitaire

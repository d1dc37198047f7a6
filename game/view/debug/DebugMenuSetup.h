#pragma once

// The debug menu in the game: which pages it has (one registration line per page class) and the
// game's swipes as its swipe source. Other areas add their pages in RegisterDebugPages.

namespace solitaire {

void RegisterDebugPages();     // once at start-up, before the boot scene loads
void CreateDebugMenu();        // in the boot scene: the menu system, kept across scene loads

} // namespace solitaire

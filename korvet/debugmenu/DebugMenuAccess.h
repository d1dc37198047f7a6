#pragma once

// The way into the debug menu from code that must not depend on the menu being built: the version
// text of the settings screen taps here. The debug-menu system installs its own opening when it is
// created and removes it when it goes; with none installed a tap is only counted.

#include <functional>

namespace korvet::DebugMenuAccess {

void SetProductionSecurityOpener(std::function<void()> opener); // empty function: none
void OpenMenuWithProductionSecurity();                          // one tap of the version text
int UnansweredTaps();                                           // taps made while no menu was there

} // namespace korvet::DebugMenuAccess

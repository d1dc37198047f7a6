#pragma once

namespace korvet {

// Registers every debug page of the library with the debug menu's page registry. Called once at
// start-up, before the menu is created.
void RegisterLibraryDebugPages();

} // namespace korvet

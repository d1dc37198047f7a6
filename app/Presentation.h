#pragma once

// The program's screen and pointer: from the command line it opens the window (or the off-screen
// surface, or nothing when no window can be had), hooks the renderer, the canvases, the pointer,
// touches, the SDL event pump and the immediate-mode overlay into the frame loop, and at the end
// writes the screenshot and closes the window.

#include "app/Program.h"
#include "engine/render/Window.h"

namespace app {

// The window the options ask for: 1280 x 800 landscape (the desktop counts as a tablet),
// 450 x 900 portrait for a phone, or the size given by --window.
engine::WindowSettings WindowSettingsFor(const ProgramOptions& options);

// Runs its start-up before the hooks already set and its shut-down after theirs.
void AttachPresentation(Program& program);

} // namespace app

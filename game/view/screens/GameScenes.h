#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace solitaire {

// The game's four scenes by build index: 0 the boot scene (state machine, entry object and the
// library's persistent objects), 1 the user agreement, 2 the splash, 3 the game. Also installs the
// game's service slots (adverts, analytics, theme lists, and the older app's preferences on iOS).
// `gameSceneContent` builds the table, HUD and popups into the game scene; without it the game
// scene holds only the game clock and the game is played headless.
// Called once at start-up, before scene 0 loads.
bool RegisterGameScenes(std::function<void(engine::Scene&)> gameSceneContent = {});

// The scene builders, for tests that load them one by one.
void BuildBootScene(engine::Scene& scene);
void BuildUserAgreementScene(engine::Scene& scene);
void BuildSplashScene(engine::Scene& scene);

} // namespace solitaire

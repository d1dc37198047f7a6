#pragma once

// The game scene's content, authored in code: the camera, the thirteen pile areas, the card
// manager, the table, the darkening overlay, the screen manager with both HUDs and the popup
// canvas; and the popup templates of both orientations.

namespace engine {
class Scene;
}

namespace solitaire {

struct GameScene {
    static constexpr int BuildIndex = 3;
    static void RegisterTemplates();          // popup templates and their providers
    static void Build(engine::Scene& scene);  // the scene builder of build index 3
    static void Register();                   // both, with the scene under its build index
};

} // namespace solitaire

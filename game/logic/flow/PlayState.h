#pragma once

#include "game/logic/flow/State.h"
#include "engine/core/Routine.h"

namespace solitaire {

// The game screen: loads the game scene and deals or restores the game as soon as it has loaded,
// without waiting for the library. Once the library is up it reports the screen and shows the
// footer banner when the ads module has finished starting. Opening the settings or winning pushes
// the settings or result state over it; terms found no longer accepted send the flow back to the
// consent state, and the game screen then starts afresh.
class PlayState : public State {
public:
    static constexpr const char* ClassName = "PlayState";
    static constexpr int GameScene = 3;
    using State::State;
    const char* Name() const override { return ClassName; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;

    bool SceneLoaded() const { return m_SceneLoaded; }
    bool Initialized() const { return initialized; }

    // Waits until the ads module has finished starting, however it ended, then shows the footer.
    static engine::Routine ShowFooterWhenAdsReady();

private:
    void OnSceneLoaded(int buildIndex);
    static void PrepareGameControllers(); // the deal lists' folder, the settings and the statistics
    void SubscribeGameEvents();
    void UnsubscribeGameEvents();
    void OnSettingsClicked();
    void OnGameFinished();

    bool m_SceneLoaded = false;
    bool initialized = false;
    bool gameEventsSubscribed = false;
};

} // namespace solitaire

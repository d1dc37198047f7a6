#pragma once

#include "korvet/core/modules/SceneSingleton.h"

#include "engine/core/Event.h"

namespace korvet {

// Forwards the app's pause and resume, quit and the back key (Escape) to subscribers. The back
// key is polled only while someone listens. Main thread only.
class ApplicationCallbackProvider : public SceneSingleton<ApplicationCallbackProvider> {
public:
    engine::Event<bool> ApplicationPauseEventHandler; // true when the app pauses, false when it resumes
    engine::Event<> ApplicationQuitEventHandler;
    engine::Event<> ApplicationStartEventHandler;     // raised only by OnApplicationStart
    engine::Event<> BackButtonPressedEventHandler;

    void OnApplicationStart();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

} // namespace korvet

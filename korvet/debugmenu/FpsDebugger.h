#pragma once

// The frame-rate overlay: the current and the one-second average frame rate, drawn in yellow at
// the top left through the immediate-mode layer, only on a debug device. Disabled until the info
// page's "Profiler" toggle switches it on. A frame of zero length has no rate and is skipped.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace korvet {

class FpsDebugger : public engine::Component {
public:
    float AverageInterval = 1.0f;
    float timeAccumulator = 0.0f;
    int frameAccumulator = 0;
    float currentFps = 0.0f;
    float averageFps = 0.0f;

    void Sample(float frameTime);            // one frame's bookkeeping
    static std::string FormatRate(float rate);   // a whole number; zero shows as nothing

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGUI();
    engine::EventToken guiToken = 0;
};

} // namespace korvet

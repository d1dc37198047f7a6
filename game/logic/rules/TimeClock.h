#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace solitaire {

// The scene's frame tick for the game clock: once per frame, while anything listens, raises
// TimeChangeEventHandler with the frame's scaled seconds. The first clock registers itself.
class TimeClock : public engine::Component {
public:
    // The registered clock; creates an object "TimeClock" with one when none is registered.
    static TimeClock& Instance();
    static TimeClock* Registered() { return instance; } // null when none is alive

    engine::Event<float> TimeChangeEventHandler;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline TimeClock* instance = nullptr;
};

} // namespace solitaire

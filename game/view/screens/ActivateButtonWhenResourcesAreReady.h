#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace solitaire {

// Keeps the mini-store button inert during its first frame, until the end of that frame.
class ActivateButtonWhenResourcesAreReady : public engine::Component {
public:
    engine::Button* MiniStoreButton = nullptr;

protected:
    void Start() override;

private:
    engine::Routine EnableAtEndOfFrame();
};

} // namespace solitaire

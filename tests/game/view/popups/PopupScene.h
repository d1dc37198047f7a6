#pragma once

// A small headless popup scene on the manual clock: a screen manager with a popup canvas and the
// dimmer, and probe popups registered as the templates of a few popup types.

#include "game/view/popups/BasePopup.h"
#include "game/view/popups/PopupTemplateProvider.h"
#include "game/view/ui/UIManager.h"
#include "engine/core/testing/FramePump.h"

#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace solitaire::testing {

// A popup that plays its animations and counts the back keys it hears.
class ProbePopup : public BasePopup {
public:
    int backPresses = 0;
    bool closeOnBack = true;
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override;
};

class PopupScene {
public:
    // Builds the scene for a screen of that size (landscape when wider than tall). With the HUD,
    // the screen manager's first canvas is a HUD canvas scaled as the game's is, so its ratios
    // measure that canvas and not the popups'.
    explicit PopupScene(int width = 1280, int height = 800, bool withHud = false);
    ~PopupScene();

    // Registers a probe template for each type (the others stay without a template).
    void UseProbes(const std::vector<PopupType>& types, PopupAnimationType animation = PopupAnimationType::POP);
    ProbePopup* Open(PopupType type, bool shouldCloseOthers = false); // then runs a frame (start-up)
    void Settle(int frames = 30) { pump.Run(frames); }                 // past every 0.2 s animation
    int DimmerCount() const;
    bool DimmerShown() const;
    engine::Button* DimmerButton() const;

    engine::testing::FramePump pump;
    UIManager* manager = nullptr;
    PopupBackground* dimmer = nullptr;
};

// Every engine and game singleton these tests touch, back to the start.
void ResetPopupWorld();

} // namespace solitaire::testing

#pragma once

// Draws the simulated SDK's adverts as labelled placeholders on a canvas above everything else,
// publishes the SDK's clock once a frame, and plays the phone's part around full-screen adverts:
// the app pauses while one is open and resumes when it closes; the open advert takes the pointer,
// and the back key closes it. One overlay for the process, on a persistent object; main thread.

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <map>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

namespace sdk::ads {

class AdOverlay : public engine::Component {
public:
    static constexpr int SortingOrder = 32000;
    static constexpr const char* ObjectName = "Ads SDK Overlay";

    // Creates the overlay unless it exists (main thread only; elsewhere nothing happens).
    static void Ensure();
    static AdOverlay* Instance();

    bool FullScreenOpen() const { return fullScreenOpen; }
    int PanelCount() const { return static_cast<int>(panels.size()); }
    engine::Button* CloseButton() const;   // of the open full-screen advert, or null

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Rebuild();
    void UpdateCountdown();
    void OnInput();

    std::uint64_t shownVersion = ~0ull;
    std::map<std::uint64_t, engine::Handle<engine::GameObject>> panels;
    engine::Handle<engine::Text> countdown;
    engine::Handle<engine::Button> closeButton;
    double rewardAt = -1.0;
    int shownSeconds = -1;
    bool fullScreenOpen = false;
    engine::PhaseHandlerId inputHandler = 0;
};

} // namespace sdk::ads

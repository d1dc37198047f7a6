#pragma once

// Fits a panel of a canvas to the screen's safe area: the panel's anchors become the safe area's
// share of the canvas (its offsets stay as the scene set them). The panel is `safeAreaTransform`,
// else the child named "SafeArea".
//
// One resizer (the oldest alive) watches the screen once per frame for every resizer: a new safe
// area re-fits all panels, in creation order; a new orientation (on mobile platforms) or screen
// size raises `OnResolutionOrOrientationChanged`. The statics are shared by every resizer and
// belong to the main thread.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Screen.h"

#include <vector>

namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

namespace korvet {

class SafeAreaRectTransformResizer : public engine::Component {
public:
    static engine::Event<>& OnResolutionOrOrientationChanged();
    static const std::vector<SafeAreaRectTransformResizer*>& Resizers();   // alive, in creation order

    engine::Handle<engine::RectTransform> safeAreaTransform;

    void ApplySafeArea();

    static void ResetForTests();            // no resizers, no listeners, nothing taken

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckScreen();

    engine::Handle<engine::Canvas> _canvas;

    static inline bool _screenChangeVarsInitialized = false;
    static inline engine::ScreenOrientation _lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    static inline engine::Vector2 _lastResolution{0.0f, 0.0f};
    static inline engine::Rect _lastSafeArea{};
};

} // namespace korvet

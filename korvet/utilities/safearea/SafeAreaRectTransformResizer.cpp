/*
 * Anchors each listed panel to the safe area and watches the screen for changes. Awake lists the
 * component, takes the first screen state as the shared baseline and fits its own panel. After
 * that the head of the list compares the screen with the baseline in Update, and when it is
 * destroyed the next in line takes over.
 */
#include "korvet/utilities/safearea/SafeAreaRectTransformResizer.h"

#include "korvet/utilities/safearea/ScreenSafeArea.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace korvet {
namespace {

std::vector<SafeAreaRectTransformResizer*>& List()
{
    // The pointers do not own the resizers, so OnDestroy has to take each one out.
    static std::vector<SafeAreaRectTransformResizer*> resizers;
    return resizers;
}

bool SameRect(const engine::Rect& a, const engine::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

engine::Event<>& SafeAreaRectTransformResizer::OnResolutionOrOrientationChanged()
{
    static engine::Event<> changed;
    return changed;
}

const std::vector<SafeAreaRectTransformResizer*>& SafeAreaRectTransformResizer::Resizers() { return List(); }

void SafeAreaRectTransformResizer::ResetForTests()
{
    List().clear();
    OnResolutionOrOrientationChanged().Clear();
    _screenChangeVarsInitialized = false;
    _lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    _lastResolution = engine::Vector2{0.0f, 0.0f};
    _lastSafeArea = engine::Rect{};
}

void SafeAreaRectTransformResizer::Awake()
{
    // A resizer listed twice would be fitted twice on each change.
    if (std::find(List().begin(), List().end(), this) == List().end())
        List().push_back(this);
    _canvas = GetComponent<engine::Canvas>();
    if (!safeAreaTransform) {
        // A child that is no RectTransform leaves the handle empty, and ApplySafeArea then does
        // nothing.
        if (engine::Transform* child = GetTransform().Find("SafeArea"))
            safeAreaTransform = dynamic_cast<engine::RectTransform*>(child);
    }
    // Only the first resizer takes the baseline. If a later one overwrote it, a change CheckScreen
    // has not yet seen would go unnoticed by the others.
    if (!_screenChangeVarsInitialized) {
        const ScreenSafeArea screen = ScreenSafeArea::Current();
        _lastOrientation = screen.orientation;
        _lastResolution = engine::Vector2{static_cast<float>(screen.width), static_cast<float>(screen.height)};
        _lastSafeArea = screen.safeArea;
        _screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void SafeAreaRectTransformResizer::ApplySafeArea()
{
    engine::RectTransform* panel = safeAreaTransform.Get();
    engine::Canvas* canvas = _canvas.Get();
    if (panel == nullptr || canvas == nullptr)
        return;
    const engine::Rect pixels = canvas->PixelRect();
    // A canvas without size (a window being created or minimised) has no shares to give.
    if (!(pixels.width > 0.0f) || !(pixels.height > 0.0f))
        return;
    const engine::Rect safe = ScreenSafeArea::Current().safeArea;
    // On a 1080 x 2400 canvas, a safe area with y 60 and height 2240 gives vertical anchors 60 /
    // 2400 = 0.025 and 2300 / 2400 = about 0.958.
    panel->SetAnchorMin(engine::Vector2{safe.x / pixels.width, safe.y / pixels.height});
    panel->SetAnchorMax(engine::Vector2{(safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height});
}

void SafeAreaRectTransformResizer::Update()
{
    if (List().empty() || List().front() != this)
        return;
    CheckScreen();
}

void SafeAreaRectTransformResizer::CheckScreen()
{
    const ScreenSafeArea screen = ScreenSafeArea::Current();
    const engine::Vector2 resolution{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    if (engine::Application::IsMobilePlatform() && screen.orientation != _lastOrientation) {
        _lastOrientation = screen.orientation;
        // Stored together with the orientation, so a rotation that also swaps width and height
        // does not raise the event a second time below.
        _lastResolution = resolution;
        OnResolutionOrOrientationChanged().Invoke();
    }
    if (!SameRect(screen.safeArea, _lastSafeArea)) {
        _lastSafeArea = screen.safeArea;
        // Looping over a copy keeps the iteration valid if the list changes during it.
        const std::vector<SafeAreaRectTransformResizer*> resizers = List();
        for (SafeAreaRectTransformResizer* resizer : resizers)
            resizer->ApplySafeArea();
    }
    if (resolution.x != _lastResolution.x || resolution.y != _lastResolution.y) {
        _lastResolution = resolution;
        OnResolutionOrOrientationChanged().Invoke();
    }
}

// Erasing keeps the order of the rest, so the next oldest becomes the watcher.
void SafeAreaRectTransformResizer::OnDestroy() { std::erase(List(), this); }

} // namespace korvet

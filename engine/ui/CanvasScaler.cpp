/*
 * Computes a scale from the screen size or a constant and pushes it to the canvas on the same
 * object, on enabling and again on every update.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::WriteDrawState(DrawStateWriter& out) const
{
    out.Add(uiScaleMode);
    out.Add(scaleFactor);
    out.Add(referenceResolution);
    out.Add(matchWidthOrHeight);
    out.Add(referencePixelsPerUnit);
}

float CanvasScaler::ScaleForScreen(const Vector2& screen, const Vector2& reference, float match)
{
    if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f))
        return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms makes doubling and halving cancel out. A 1600 by 600 screen against 800
    // by 600 has logs 1 and 0, so a match of 0.5 gives about 1.41.
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * t);
}

float CanvasScaler::CurrentScale() const
{
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    return ScaleForScreen(Vector2{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchWidthOrHeight);
}

void CanvasScaler::Apply()
{
    if (Canvas* canvas = GetComponent<Canvas>()) {
        canvas->referencePixelsPerUnit = referencePixelsPerUnit;
        canvas->SetScaleFactor(CurrentScale());
        // SetScaleFactor returns early when the scale is unchanged, yet the screen may have been
        // resized, as with a constant factor, so the rectangle is refreshed separately.
        canvas->UpdateRootRect();
    }
}

void CanvasScaler::OnEnable() { Apply(); }

void CanvasScaler::Update() { Apply(); }

} // namespace engine

#pragma once

// Sets its canvas's scale factor from the screen size: a constant factor, or scaling with the
// screen against a reference resolution, matching the width (0), the height (1) or a blend of
// both (the match factor, blended logarithmically so that 0.5 is the geometric mean).

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/DrawState.h"

namespace engine {

class CanvasScaler : public Component, public IDrawStateSource {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                           // ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};        // ScaleWithScreenSize
    float matchWidthOrHeight = 0.0f;                    // 0 width .. 1 height
    float referencePixelsPerUnit = 100.0f;

    // The scale for a screen of `screen` pixels against `reference`; 1 when either has no size.
    static float ScaleForScreen(const Vector2& screen, const Vector2& reference, float match);

    float CurrentScale() const;                         // for the current screen
    // Canvas units per screen pixel: multiply a pixel length by it to get canvas units.
    float PixelsToCanvasUnits() const { return 1.0f / CurrentScale(); }

    void Apply();                                       // hands the scale to the canvas now
    void WriteDrawState(DrawStateWriter& out) const override;

protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace engine

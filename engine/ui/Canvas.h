#pragma once

// The root of an interface drawn over the screen (screen-space overlay). Its rectangle covers the
// screen: the screen size divided by the scale factor, in canvas units; a canvas unit is
// `ScaleFactor()` pixels. Canvases draw in ascending `sortingOrder` (creation order breaks ties),
// after the world. A canvas inside another one is part of it unless it overrides the sorting.
//
// Adding a canvas to an object gives the object a RectTransform when it has none.

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/ui/DrawState.h"

#include <vector>

namespace engine {

class RectTransform;

class Canvas : public Component, public IDrawStateSource {
public:
    ~Canvas() override;

    int sortingOrder = 0;
    bool overrideSorting = false;           // a nested canvas drawn on its own at `sortingOrder`
    float referencePixelsPerUnit = 100.0f;  // sprite pixels per canvas unit at scale 1 (x 100)

    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value);       // a positive value; others are ignored

    bool IsRootCanvas() const;              // no canvas above it, or it overrides the sorting
    Canvas* RootCanvas();                   // the canvas this one draws with
    float RootScaleFactor() const;          // the scale factor of the canvas this one draws with
    RectTransform& GetRectTransform() const;
    Vector2 CanvasSize() const;             // in canvas units
    Rect PixelRect() const;                 // the screen for a root canvas, else its rectangle's bounds

    // From the canvas's own space (origin at its centre) to screen pixels.
    Matrix4x4 CanvasToScreenMatrix() const;

    // Brings a root canvas's rectangle to the current screen size and scale factor.
    void UpdateRootRect();

    // Enabled root canvases on active objects in draw order: ascending sorting order, then creation.
    static std::vector<Canvas*> RootCanvases();

    void WriteDrawState(DrawStateWriter& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor = 1.0f;
    unsigned long long serial = 0;          // creation order for ties
};

} // namespace engine

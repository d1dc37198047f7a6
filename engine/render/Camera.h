#pragma once

// An orthographic camera. It looks along its transform's forward axis (+Z at rotation zero);
// `orthographicSize` is half the visible height in world units, the width follows the screen's
// aspect. Screen points are pixels with the origin at the bottom-left; viewport points run from
// (0, 0) bottom-left to (1, 1) top-right; the z of a screen or viewport point is the distance in
// front of the camera.
//
// Enabled cameras draw in ascending `depth`, each the world sprites whose layer is in its
// `cullingMask`. `Main()` is the first enabled camera marked `isMain`.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;                         // unit length
    Vector3 GetPoint(float distance) const;
};

class DrawStateWriter;

class Camera : public Component {
public:
    ~Camera() override;

    static Camera* Main();                     // null when there is none; use at once
    static const std::vector<Camera*>& AllCameras();   // enabled cameras, unsorted

    // ---- Conversions ----------------------------------------------------------------------------
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    float Aspect() const;                      // width / height of the screen
    int PixelWidth() const;
    int PixelHeight() const;

    // Position relative to the camera: x right, y up, z along the view (its distance).
    Vector3 WorldToView(const Vector3& world) const;
    Vector3 ViewToWorld(const Vector3& view) const;

    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;
    float depth = 0.0f;
    int cullingMask = ~0;
    bool isMain = true;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    void WriteDrawState(DrawStateWriter& out) const;   // the fields above

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine

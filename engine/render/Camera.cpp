/*
 * Keeps a process-wide list of enabled cameras and converts points between world, view, viewport
 * and screen space. Enabling adds a camera to the list, and disabling or destroying takes it out,
 * so the raw pointers do not outlast their cameras. World points go through the inverse of the
 * camera's rotation, are scaled by the orthographic size and aspect, then by the pixel size; the
 * reverse path undoes these steps in the opposite order. Depth passes through unscaled in both
 * directions.
 */
#include "engine/render/Camera.h"

#include "engine/render/DrawState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {

// Created on first use, so it exists whenever a camera first registers.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Unlist(Camera* camera) {
    auto& cameras = Registry();
    // Does nothing for a camera that is not listed, so the several teardown paths can each call
    // it.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

}  // namespace

Vector3 Ray::GetPoint(float distance) const { return origin + direction * distance; }

Camera::~Camera() { Unlist(this); }

void Camera::OnEnable() {
    auto& cameras = Registry();
    // A second entry would make the camera draw twice.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) {
        cameras.push_back(this);
    }
}

void Camera::OnDisable() { Unlist(this); }
void Camera::OnDestroy() { Unlist(this); }

Camera* Camera::Main() {
    for (Camera* camera : Registry()) {
        if (camera->isMain && camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

void Camera::WriteDrawState(DrawStateWriter& out) const {
    out.Add(orthographicSize);
    out.Add(nearClipPlane);
    out.Add(farClipPlane);
    out.Add(depth);
    out.Add(cullingMask);
    out.Add(isMain);
    out.Add(backgroundColor);
}

// At least 1, so that Aspect and the conversions do not divide by zero while the screen has no
// size.
int Camera::PixelWidth() const { return std::max(1, Screen::Width()); }
int Camera::PixelHeight() const { return std::max(1, Screen::Height()); }

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Vector3 Camera::WorldToView(const Vector3& world) const {
    const Transform& t = GetTransform();
    // Translation is removed before rotation, the reverse of ViewToWorld.
    return Quaternion::Inverse(t.Rotation()) * (world - t.Position());
}

Vector3 Camera::ViewToWorld(const Vector3& view) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = WorldToView(world);
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * Aspect();
    if (halfHeight <= 0.0f) {
        // With no visible height there is nothing to divide by, so points map to the centre and
        // keep their depth.
        return Vector3{0.5f, 0.5f, view.z};
    }
    // With size 5 and aspect 2 the half width is 10, so view x = 5 gives 5 / 20 + 0.5 = 0.75.
    return Vector3{view.x / (2.0f * halfWidth) + 0.5f, view.y / (2.0f * halfHeight) + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * Aspect();
    const Vector3 view{(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight, viewport.z};
    return ViewToWorld(view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return Vector3{screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return Vector3{viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
                   viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Orthographic: every ray is parallel to the view axis and starts on the near plane.
    Ray ray;
    // The z passed in is ignored in favour of the near plane.
    ray.origin = ViewportToWorldPoint(Vector3{viewport.x, viewport.y, nearClipPlane});
    ray.direction = (GetTransform().Rotation() * Vector3::Forward()).Normalized();
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine

#pragma once

// Keeps an interface image turning about its forward axis: the busy indicator of the advertising
// interface (the fast-rewarded loading screen's spinner). Scaled frame time.

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace korvet {

class ImageRotator : public engine::Component {
public:
    float speed = -120.0f;   // degrees per second; negative turns clockwise on screen

protected:
    void Awake() override;
    void Update() override;

private:
    engine::RectTransform* _rectTransform = nullptr;
};

} // namespace korvet

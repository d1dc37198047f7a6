#pragma once

// The table's picture: the chosen board theme's background drawn behind every card as one opaque
// quad that fills the camera's view (cropping the picture's longer side, never stretching it).
// An opaque picture drawn at the screen's pixel size costs the software renderer one copy a frame.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine {
class SpriteRenderer;
}

namespace solitaire {

class BackgroundView : public engine::Component {
public:
    static constexpr float depth = 900.0f; // world z: behind the table, in front of the far plane
    engine::Sprite backgroundSprite;
    engine::Handle<engine::SpriteRenderer> backgroundImage; // on this object

    engine::Sprite GetBackground() const { return backgroundSprite; }
    void SetBackgroundImage();

    // Asks for `picture` to be decoded at the size it fills the main camera's view with, no larger;
    // returns the name.
    static const std::string& AtViewSize(const std::string& picture);

protected:
    void Awake() override;
    void LateUpdate() override; // follows the camera's view, so a resize or a new camera size fits
};

} // namespace solitaire

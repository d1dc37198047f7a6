#pragma once

// One card object on the table. It shows its back at rotation zero and its face when turned 180
// degrees about Y; its first child is the visual the shake turns. It reports presses, releases
// and drags with itself as the argument; every decision is the game controller's.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"

#include <optional>

namespace engine {
class GameObject;
class SpriteRenderer;
}

namespace solitaire {

class InputProvider3D;

class CardView3D : public engine::Component {
public:
    static constexpr float Width = 0.62f;   // world units
    static constexpr float Height = 0.868f;
    static constexpr int CardLayer = 8;     // the cards' collider layer, never the piles'

    // A complete card object (visual child, both renderers, collider, input) under `parent`.
    static CardView3D& Create(engine::Transform* parent = nullptr);

    engine::Event<CardView3D*> ClicDownEventHandler;
    engine::Event<CardView3D*> ClicUpEventHandler;
    engine::Event<CardView3D*, engine::Vector3> DragBeginEventHandler;
    engine::Event<CardView3D*, engine::Vector3> DraggingEventHandler;
    engine::Event<CardView3D*, engine::Vector3> DropEventHandler;

    void UpdateFrontSprite(const engine::Sprite& sprite);
    void UpdateBackSprite(const engine::Sprite& sprite);
    void UpdatePosition(const engine::Vector3& position);
    engine::Vector3 CurrentPosition() const;
    // A given value sets clicking / dragging; an absent one leaves it.
    void UpdateInputs(std::optional<bool> clicActive, std::optional<bool> dragActive);
    void UpdateOrientation(bool frontSideHided); // at once

    InputProvider3D* InputProvider() const;
    engine::SpriteRenderer* FrontRenderer() const;
    engine::SpriteRenderer* BackRenderer() const;
    engine::GameObject* Visual() const; // the first child, null without one

    engine::Handle<InputProvider3D> inputProvider;
    engine::Handle<engine::SpriteRenderer> frontFaceRenderer;
    engine::Handle<engine::SpriteRenderer> backFaceRenderer;

protected:
    void Awake() override;
};

} // namespace solitaire

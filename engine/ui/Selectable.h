#pragma once

// The base of controls the player presses: an interactable flag (also off while a canvas group
// above forbids interaction), a state (normal, pressed, disabled) and the state's look on a target
// graphic: a colour tint or a sprite swap.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

struct SpriteState {
    Sprite highlightedSprite;
    Sprite pressedSprite;
    Sprite selectedSprite;
    Sprite disabledSprite;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    Handle<Graphic> targetGraphic;          // the graphic on its own object when not set
    ColorBlock colors;
    SpriteState spriteState;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable, enabled on an active object, and no canvas group above forbids it.
    bool IsInteractable() const;
    State CurrentState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    Graphic* TargetGraphic() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;                 // follows canvas-group changes
    void ApplyState();

private:
    bool interactable = true;
    bool pressed = false;
    bool applied = false;
    State appliedState = State::Normal;
};

} // namespace engine

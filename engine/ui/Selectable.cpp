/*
 * Shows whether a control is normal, pressed or disabled by tinting its graphic or swapping its
 * sprite. The state is derived on demand from the flags and the canvas groups, not stored as the
 * truth. Pointer and enable events apply it at once, while Update compares it with the last
 * applied state to catch changes made elsewhere, such as in a group.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::SetInteractable(bool value)
{
    interactable = value;
    // Drops the press, so the control does not come back pressed when made interactable again.
    if (!value)
        pressed = false;
    ApplyState();
}

bool Selectable::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(GetGameObject());
}

Selectable::State Selectable::CurrentState() const
{
    // Disabled wins over a press still being held.
    if (!IsInteractable())
        return State::Disabled;
    return pressed ? State::Pressed : State::Normal;
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* g = targetGraphic.Get())
        return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!IsInteractable())
        return;
    pressed = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    // Cleared without asking whether the control is interactable, so a press cannot outlast its
    // release.
    pressed = false;
    ApplyState();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable()
{
    pressed = false;
    ApplyState();
}

void Selectable::Update()
{
    if (!applied || CurrentState() != appliedState)
        ApplyState();
}

void Selectable::ApplyState()
{
    const State state = CurrentState();
    Graphic* graphic = TargetGraphic();
    // Recorded even without a graphic, so Update does not try again each frame.
    applied = true;
    appliedState = state;
    if (graphic == nullptr)
        return;
    switch (transition) {
    case Transition::None: break;
    case Transition::ColorTint: {
        const Color c = state == State::Pressed    ? colors.pressedColor
                        : state == State::Disabled ? colors.disabledColor
                                                   : colors.normalColor;
        graphic->tint = c * colors.colorMultiplier;
        break;
    }
    case Transition::SpriteSwap:
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            // Normal writes an empty sprite, which takes away the override left by another state.
            image->overrideSprite = state == State::Pressed    ? spriteState.pressedSprite
                                    : state == State::Disabled ? spriteState.disabledSprite
                                                               : Sprite{};
        }
        break;
    }
}

} // namespace engine

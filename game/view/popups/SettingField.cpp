/*
 * Passes the use of a settings row on as one event and draws the state it is told to show. Start
 * wires the button or the toggle according to the row type, and the update methods bring the state
 * back in from the popup. A tap therefore neither moves the switch handle nor swaps the thumbnail
 * by itself.
 */
#include "game/view/popups/SettingField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace solitaire {

namespace {
// The colour between black and `color` at `factor`, its alpha kept.
engine::Color Darkened(const engine::Color& color, float factor)
{
    engine::Color c = engine::Color::Lerp(engine::Color::Black(), color, factor);
    // Lerp blends alpha too, so the input's own alpha is put back.
    c.a = color.a;
    return c;
}
} // namespace

// ---- ToogleButton -------------------------------------------------------------------------------------

engine::Color ToogleButton::activeColor() { return {104.0f / 255.0f, 221.0f / 255.0f, 81.0f / 255.0f, 1.0f}; }
engine::Color ToogleButton::unactiveColor() { return {215.0f / 255.0f, 215.0f / 255.0f, 215.0f / 255.0f, 1.0f}; }

void ToogleButton::Start()
{
    // The switch's look follows the settings model only, through its row.
    if (auto* t = toggleClickableArea.Get()) t->onValueChanged.Add([](bool) {});
}

void ToogleButton::UpdateToogleGraphics(bool isActive)
{
    active = isActive;
    if (auto* image = background.Get()) image->color = active ? activeColor() : unactiveColor();
    if (auto* circle = toggleCircle.Get()) {
        // Stops a slide still running, or two tweens would pull the handle towards different ends.
        if (move.IsActive()) engine::Tween::Cancel(move.Id());
        const float x = active ? handlePosition.y : handlePosition.x;
        move = engine::Tween::MoveLocal(circle->GetGameObject(), {x, 0.0f, 0.0f}, animDuration);
    }
    // Repaints with the stored flag, so a disabled switch stays dimmed when its state changes.
    SetInteractable(interactable);
}

void ToogleButton::SetInteractable(bool value)
{
    interactable = value;
    // Dimming keeps 80% of each channel: the off grey of 215 becomes 172.
    const float factor = interactable ? 1.0f : 0.8f;
    if (auto* image = background.Get()) image->color = Darkened(active ? activeColor() : unactiveColor(), factor);
    if (auto* circle = toggleCircle.Get()) circle->color = Darkened(engine::Color::White(), factor);
}

// ---- SettingField -------------------------------------------------------------------------------------

void SettingField::Start()
{
    // The control's event keeps this callback; a handle lets it do nothing once the row is gone.
    engine::Handle<SettingField> self(this);
    auto forward = [self] {
        if (SettingField* field = self.Get()) field->onValueChange.Invoke();
    };
    switch (type) {
    case SettingFieldType::SWITCH:
    case SettingFieldType::CLICK:
        if (auto* b = button.Get()) b->onClick.Add(forward);
        break;
    case SettingFieldType::TOOGLE:
        // The toggle's own new value is dropped: listeners learn only that the row was used.
        if (auto* t = toggle.Get()) t->onValueChanged.Add([forward](bool) { forward(); });
        break;
    case SettingFieldType::HEADER: break;
    }
}

void SettingField::SetInteractable(bool value)
{
    interactable = value;
    if (auto* b = button.Get()) b->SetInteractable(value);
    if (auto* t = toggle.Get()) t->SetInteractable(value);
    if (type == SettingFieldType::SWITCH) {
        if (auto* image = thumbnail.Get()) image->color = Darkened(engine::Color::White(), value ? 1.0f : 0.8f);
    }
    if (type == SettingFieldType::TOOGLE) {
        if (auto* t = toogleButton.Get()) t->SetInteractable(value);
    }
}

void SettingField::InitializeSwitch(const engine::Sprite& sprite)
{
    if (auto* image = thumbnail.Get()) {
        image->sprite = sprite;
        // An invalid sprite hides the picture, and a later valid one brings it back.
        image->GetGameObject().SetActive(sprite.IsValid());
    }
}

void SettingField::UpdateSwitch(const engine::Sprite& sprite, bool isInteractable)
{
    InitializeSwitch(sprite);
    SetInteractable(isInteractable);
}

void SettingField::InitializeToggle(bool isActive, bool isInteractable)
{
    // Goes through UpdateToogleGraphics, so the first state is also reached by a tween.
    if (auto* t = toogleButton.Get()) t->Initialize(isActive);
    SetInteractable(isInteractable);
}

void SettingField::UpdateToogle(bool isActive)
{
    if (auto* t = toogleButton.Get()) t->UpdateToogleGraphics(isActive);
}

} // namespace solitaire

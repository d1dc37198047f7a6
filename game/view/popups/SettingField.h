#pragma once

// One row of the settings screen and the animated on/off switch inside a toggle row. A row
// forwards a use of its control to `onValueChange`; what the row shows follows only the settings
// model, through the screen's `UpdateToogle` and `UpdateSwitch`.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class Toggle;
}

namespace solitaire {

enum class SettingFieldType : std::int32_t { CLICK = 0, TOOGLE = 1, SWITCH = 2, HEADER = 3 };

class ToogleButton : public engine::Component {
public:
    static engine::Color activeColor();   // (104, 221, 81, 255)
    static engine::Color unactiveColor(); // (215, 215, 215, 255)
    engine::Vector2 handlePosition{-20.0f, 20.0f}; // the handle's x when off, when on
    float animDuration = 0.2f;
    engine::Handle<engine::Toggle> toggleClickableArea;
    engine::Handle<engine::Image> toggleCircle;
    engine::Handle<engine::Image> background;
    engine::Event<bool> onValueChange; // never raised

    void Initialize(bool isActive) { UpdateToogleGraphics(isActive); }
    void UpdateToogleGraphics(bool isActive);
    void SetInteractable(bool value);
    bool Active() const { return active; }
    bool Interactable() const { return interactable; }

protected:
    void Start() override;

private:
    bool active = false;
    bool interactable = true;
    engine::TweenHandle move;
};

class SettingField : public engine::Component {
public:
    SettingFieldType type = SettingFieldType::CLICK;
    engine::Event<> onValueChange;            // the row was used
    engine::Handle<engine::Button> button;    // CLICK and SWITCH rows
    engine::Handle<engine::Toggle> toggle;    // TOOGLE rows
    engine::Handle<ToogleButton> toogleButton;
    engine::Handle<engine::Image> thumbnail;  // SWITCH rows

    void SetInteractable(bool value);
    bool Interactable() const { return interactable; }
    void InitializeSwitch(const engine::Sprite& sprite);
    void UpdateSwitch(const engine::Sprite& sprite, bool isInteractable);
    void InitializeToggle(bool isActive, bool isInteractable);
    void UpdateToogle(bool isActive);

protected:
    void Start() override;

private:
    bool interactable = true;
};

} // namespace solitaire

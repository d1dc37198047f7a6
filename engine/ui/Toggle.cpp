/*
 * Keeps the enabled state of `graphic` in step with isOn: both setters and OnEnable end up in
 * ShowGraphic.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value)
{
    if (value == isOn)
        return;
    // Set before the event, so listeners already read the new value from IsOn.
    isOn = value;
    ShowGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    isOn = value;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (IsInteractable())
        SetIsOn(!isOn);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.Get())
        g->SetEnabled(isOn);
}

} // namespace engine

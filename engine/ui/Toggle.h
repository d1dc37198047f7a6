#pragma once

// An on/off control: a click flips it and reports the new value. `graphic` (a check mark) is
// shown while it is on.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);               // reports a change
    void SetIsOnWithoutNotify(bool value);  // changes silently

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic();
    bool isOn = false;
};

} // namespace engine

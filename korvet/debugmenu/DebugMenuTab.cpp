/*
 * Fills in one tab and turns changes of its toggle into a callback that carries the index given to
 * Setup; the stored token keeps a single listener on the toggle until OnDestroy removes it.
 */
#include "korvet/debugmenu/DebugMenuTab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace korvet {

void DebugMenuTab::Setup(const std::string& name, int index, bool isAvailableInProduction, ValueChangedCallback callback)
{
    IsAvailableInProduction = isAvailableInProduction;
    tabIndex = index;
    if (engine::Image* icon = Icon.Get()) icon->GetGameObject().SetActive(false);
    if (engine::Text* text = Text.Get()) text->text = name;
    if (engine::Toggle* toggle = Toggle.Get()) {
        // Without this a second Setup would leave the old listener in place, and one change would
        // be reported twice, once with the old index.
        if (toggleToken != 0) toggle->onValueChanged.Remove(toggleToken);
        toggleToken = toggle->onValueChanged.Add([index, callback = std::move(callback)](bool) {
            if (callback) callback(index);
        });
    }
}

bool DebugMenuTab::IsShown() const { return GetGameObject().ActiveSelf(); }

void DebugMenuTab::SetShown(bool shown) { GetGameObject().SetActive(shown); }

std::string DebugMenuTab::Title() const { return Text ? Text->text : std::string(); }

void DebugMenuTab::OnDestroy()
{
    if (engine::Toggle* toggle = Toggle.Get(); toggle && toggleToken != 0) toggle->onValueChanged.Remove(toggleToken);
    toggleToken = 0;
}

} // namespace korvet

/*
 * Scrolls lists with the mouse wheel: enabled components register in a shared list, and a single
 * SDL listener passes wheel events to those under the pointer.
 */
#include "game/view/ui/WheelScroll.h"

#include "engine/core/GameObject.h"
#include "engine/input/SdlEventPump.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace solitaire {

namespace {
// Built on first use, so it exists whenever the first component is enabled.
std::vector<WheelScroll*>& Active()
{
    static std::vector<WheelScroll*> active;
    return active;
}

// The listener is added once and stays, so it refers to the shared list and not to a component.
void ListenOnce()
{
    static bool listening = false;
    if (listening) return;
    listening = true;
    engine::SdlEventPump::Instance().AddListener([](const SDL_Event& event) {
        if (event.type != SDL_MOUSEWHEEL || Active().empty()) return;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const float steps = static_cast<float>(event.wheel.y) * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        // SDL counts y from the top and the bounds from the bottom: at height 800, y 100 becomes
        // 700.
        WheelScroll::Wheel(steps, static_cast<float>(x), static_cast<float>(engine::Screen::Height() - y));
    });
}
} // namespace

void WheelScroll::OnEnable()
{
    ListenOnce();
    Active().push_back(this);
}

void WheelScroll::OnDisable()
{
    std::erase(Active(), this);
}

void WheelScroll::Wheel(float steps, float screenX, float screenY)
{
    // Iterates over a copy, as scrolling may enable or disable lists.
    const std::vector<WheelScroll*> snapshot = Active();
    for (WheelScroll* wheel : snapshot) {
        auto* scroll = wheel->GetComponent<engine::ScrollRect>();
        auto* view = dynamic_cast<engine::RectTransform*>(&wheel->GetTransform());
        engine::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
        if (!scroll || !view || !content) continue;
        const engine::Rect bounds = view->ScreenBounds();
        if (screenX < bounds.x || screenX > bounds.XMax() || screenY < bounds.y || screenY > bounds.YMax()) continue;
        const float travel = content->GetRect().height - view->GetRect().height;
        if (travel <= 0.0f) continue;
        // Converts distance into a share of the travel: a notch of 60 over 600 moves 0.1, upwards
        // for positive steps.
        const float position = scroll->VerticalNormalizedPosition() + steps * wheel->notch / travel;
        scroll->SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
    }
}

} // namespace solitaire

#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {
EventSystem* instance = nullptr;
} // namespace

EventSystem& EventSystem::Instance()
{
    if (instance == nullptr)
        instance = new EventSystem();
    return *instance;
}

void EventSystem::ResetForTests()
{
    if (instance != nullptr && instance->hitTestToken != 0)
        PointerInput::Instance().RemoveHitTest(instance->hitTestToken);
    delete instance;
    instance = nullptr;
}

void EventSystem::Install()
{
    if (installed)
        return;
    installed = true;
    hitTestToken = PointerInput::Instance().AddHitTest(0, [this](const Vector2& position) -> std::optional<GameObject*> {
        if (GameObject* hit = Raycast(position))
            return hit;
        return std::nullopt;
    });
    PointerInput::Instance().OnSample().Add([this](Vector2 position, bool pressed) { OnPointerSample(position, pressed); });
}

void EventSystem::SetSelectedGameObject(GameObject* object) { selected = object; }

void EventSystem::OnPointerSample(const Vector2& position, bool pressed)
{
    if (pressed && !wasPressed) {
        GameObject* hit = Raycast(position);
        Selectable* selectable = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
        SetSelectedGameObject(selectable ? &selectable->GetGameObject() : nullptr);
    }
    wasPressed = pressed;
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint)
{
    UiSystem::UpdateCanvases();
    std::vector<Graphic*> hits;
    auto canvases = Canvas::RootCanvases();
    // Topmost first: the last canvas drawn, and in it the last graphic drawn.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> inCanvas;
        UiSystem::ForEachGraphic(**it, [&](Graphic& graphic, float) {
            if (!graphic.raycastTarget)
                return;
            const RectTransform* rect = graphic.GetRectTransform();
            if (rect == nullptr || !rect->ContainsScreenPoint(screenPoint))
                return;
            if (const auto clip = RectMask2D::ClipFor(graphic.GetTransform())) {
                if (screenPoint.x < clip->x || screenPoint.x > clip->XMax() || screenPoint.y < clip->y ||
                    screenPoint.y > clip->YMax())
                    return;
            }
            if (!CanvasGroup::GroupsBlockRaycasts(graphic.GetGameObject()))
                return;
            const auto local = rect->ScreenToLocalPoint(screenPoint);
            if (!local || !graphic.RaycastLocal(*local))
                return;
            inCanvas.push_back(&graphic);
        });
        hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return hits;
}

GameObject* EventSystem::Raycast(const Vector2& screenPoint)
{
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : &hits.front()->GetGameObject();
}

bool EventSystem::IsPointerOverGameObject() { return Raycast(PointerInput::Instance().Position()) != nullptr; }

} // namespace engine

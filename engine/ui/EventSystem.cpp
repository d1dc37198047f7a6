/*
 * Finds which interface object lies under a screen point and feeds the pointer input with the
 * answer. Install registers two callbacks, a hit test and a sample listener, and both go through
 * Instance() to the one shared object. The hit test and the selection change on a press rest on
 * Raycast, which takes the front entry of the list RaycastAll builds. An object captured by the
 * hit test tells whether the registration still stands.
 */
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
bool hookInstalled = false;

// Lives inside the pointer hook: when the pointer input is reset, the hook must be added again.
struct HookSentinel {
    // Set here and cleared by the destructor, the flag follows the life of the hit test that holds
    // the sentinel.
    HookSentinel() { hookInstalled = true; }
    ~HookSentinel() { hookInstalled = false; }
    HookSentinel(const HookSentinel&) = delete;
    HookSentinel& operator=(const HookSentinel&) = delete;
};
} // namespace

EventSystem& EventSystem::Instance()
{
    if (instance == nullptr)
        instance = new EventSystem();
    return *instance;
}

void EventSystem::ResetForTests()
{
    // The tokens live in the instance, so the callbacks are removed before it is deleted.
    if (instance != nullptr && hookInstalled) {
        PointerInput::Instance().RemoveHitTest(instance->hitTestToken);
        PointerInput::Instance().OnSample().Remove(instance->sampleToken);
    }
    delete instance;
    instance = nullptr;
}

void EventSystem::Install()
{
    if (hookInstalled)
        return;
    auto sentinel = std::make_shared<HookSentinel>();
    hitTestToken = PointerInput::Instance().AddHitTest(0, [sentinel](const Vector2& position) -> std::optional<GameObject*> {
        if (GameObject* hit = EventSystem::Instance().Raycast(position))
            return hit;
        return std::nullopt;
    });
    sampleToken = PointerInput::Instance().OnSample().Add(
        [](Vector2 position, bool pressed) { EventSystem::Instance().OnPointerSample(position, pressed); });
}

void EventSystem::SetSelectedGameObject(GameObject* object) { selected = object; }

void EventSystem::OnPointerSample(const Vector2& position, bool pressed)
{
    // Acts on the change to pressed alone: samples up, down, down, up run this once, so dragging
    // with the button held leaves the selection as it is.
    if (pressed && !wasPressed) {
        GameObject* hit = Raycast(position);
        // A hit on a label inside a button selects the button; a hit with no control above it
        // clears the selection.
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
        // Graphics arrive in drawing order and are appended reversed. With canvas A drawing a1, a2
        // and then B drawing b1, the result is b1, a2, a1.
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

/*
 * Turns pointer events into actions and answers questions about the scene's camera, selection and
 * rectangles. The static helpers keep no state except one cached camera handle. The selection
 * lives in the event system, where the focus helpers read or set it, and the ancestor checks rest
 * on one upward walk through the transforms.
 */
#include "korvet/core/utilities/UiComponents.h"

#include "engine/input/PointerEventData.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "korvet/core/web/UrlOpener.h"

#include <algorithm>

namespace korvet {

void SimpleOpenHyperlinks::OnPointerClick(engine::PointerEventData& eventData)
{
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    if (const auto link = label->FindIntersectingLink(eventData.position)) UrlOpener::Open(*link);
}

void PointerDownHandler::OnPointerDown(engine::PointerEventData&)
{
    // Calling an empty std::function throws, so a press with nothing attached is ignored.
    if (PointerDowned) PointerDowned();
}

namespace {
engine::Handle<engine::Camera>& CachedCamera()
{
    static engine::Handle<engine::Camera> cached;
    return cached;
}
} // namespace

engine::Camera* CameraHelper::Main()
{
    // A cached camera that still exists wins without a new lookup, even if another has since
    // become the main one.
    if (engine::Camera* camera = CachedCamera().Get()) return camera;
    CachedCamera() = engine::Handle<engine::Camera>(engine::Camera::Main());
    return CachedCamera().Get();
}

void CameraHelper::ResetForTests()
{
    CachedCamera().Reset();
}

bool UiFocus::IsSelected(const engine::Component& s)
{
    return engine::EventSystem::Instance().CurrentSelectedGameObject() == &s.GetGameObject();
}

void UiFocus::Unselect(const engine::Component& s)
{
    // The check keeps a component from clearing a selection that belongs to another object.
    if (IsSelected(s)) engine::EventSystem::Instance().SetSelectedGameObject(nullptr);
}

void UiFocus::ForceSelect(engine::Component& s)
{
    // Clearing first means that an object already selected is set again from an empty selection.
    engine::EventSystem::Instance().SetSelectedGameObject(nullptr);
    engine::EventSystem::Instance().SetSelectedGameObject(&s.GetGameObject());
}

void UiFocus::SetSelection(engine::Component& s, bool select)
{
    if (select) engine::EventSystem::Instance().SetSelectedGameObject(&s.GetGameObject());
    else Unselect(s);
}

void UiFocus::Focus(engine::GameObject* g)
{
    engine::EventSystem::Instance().SetSelectedGameObject(g);
}

bool UiFocus::IsChild(const engine::GameObject* parent, const engine::GameObject* child)
{
    if (!parent || !child) return false;
    for (const engine::Transform* t = child->GetTransform().Parent(); t; t = t->Parent())
        if (&t->GetGameObject() == parent) return true;
    return false;
}

bool UiFocus::IsParent(const engine::GameObject* child, const engine::GameObject* parent)
{
    if (!child || !parent) return false;
    // IsChild takes the same pair in the other order.
    return child == parent || IsChild(parent, child);
}

bool UiFocus::IsFocused(const engine::GameObject* g)
{
    const engine::GameObject* selected = engine::EventSystem::Instance().CurrentSelectedGameObject();
    return selected && g && IsParent(selected, g);
}

engine::RectTransform* UiLayout::RectTransform(const engine::Component& mb)
{
    return dynamic_cast<engine::RectTransform*>(&mb.GetTransform());
}

void UiLayout::ClampToScreen(engine::RectTransform& rectTransform, float scaleX)
{
    const engine::Vector2 position = rectTransform.AnchoredPosition();
    const engine::Vector2 size = rectTransform.SizeDelta();
    // Only the right and bottom edges are corrected. The division brings the screen width into the
    // rectangle's units, so scaleX must not be zero: x 900, width 200, screen 1920 and scale 2
    // give 1100 - 960 = 140, and x becomes 760.
    const float overflowX = std::max(0.0f, position.x + size.x - static_cast<float>(engine::Screen::Width()) / scaleX);
    // Zero or negative: y 50 with height 80 gives -30, and subtracting that raises y to 80.
    const float overflowY = std::min(0.0f, position.y - size.y);
    rectTransform.SetAnchoredPosition({position.x - overflowX, position.y - overflowY});
}

void UiLayout::SetAndResize(engine::Image& image, const engine::Sprite& sprite)
{
    // Setting the same sprite again leaves a size changed since then as it is.
    if (image.sprite == sprite) return;
    image.sprite = sprite;
    image.SetNativeSize();
}

} // namespace korvet

/*
 * Builds a card as a small object tree and passes its input on. The root holds the collider, the
 * input provider and this component; a visual child below it holds the back and front renderers.
 * Awake subscribes to the input provider and raises the card's own events with the card as first
 * argument, so listeners need not know the provider. Which side shows depends on the root's
 * rotation, not on switching renderers.
 */
#include "game/view/board/CardView3D.h"

#include "game/view/board/InputProvider3D.h"
#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace solitaire {

CardView3D& CardView3D::Create(engine::Transform* parent)
{
    engine::GameObject& root = engine::GameObject::Create("Card", parent);
    root.SetLayer(CardLayer);
    engine::GameObject& visual = engine::GameObject::Create("Visual", &root.GetTransform());
    visual.SetLayer(CardLayer);
    engine::GameObject& back = engine::GameObject::Create("Back", &visual.GetTransform());
    back.SetLayer(CardLayer);
    engine::GameObject& front = engine::GameObject::Create("Front", &visual.GetTransform());
    front.SetLayer(CardLayer);
    // Turned half round so that it faces away while the card lies back up. The root's own 180
    // degrees for a face-up card completes 360, and the picture appears unmirrored.
    front.GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto& backRenderer = back.AddComponent<engine::SpriteRenderer>();
    backRenderer.size = {Width, Height};
    auto& frontRenderer = front.AddComponent<engine::SpriteRenderer>();
    frontRenderer.size = {Width, Height};
    // Sits on the root, so a shake, which turns the visual child, leaves the touch area still.
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    collider.size = {Width, Height};
    auto& input = root.AddComponent<InputProvider3D>();
    // Added after the input provider, so that Awake can find it through GetComponent even when it
    // runs before the handles below are set.
    auto& view = root.AddComponent<CardView3D>();
    view.inputProvider = &input;
    view.frontFaceRenderer = &frontRenderer;
    view.backFaceRenderer = &backRenderer;
    return view;
}

void CardView3D::Awake()
{
    if (!inputProvider) inputProvider = GetComponent<InputProvider3D>();
    InputProvider3D* provider = inputProvider.Get();
    if (!provider) return;
    // The handlers capture this and are not removed here; the provider they hang on belongs to the
    // same object.
    provider->DragBeginEventHandler.Add([this](engine::Vector3 p) {
        if (!DragBeginEventHandler.IsEmpty()) DragBeginEventHandler.Invoke(this, p);
    });
    provider->DragEventHandler.Add([this](engine::Vector3 p) {
        if (!DraggingEventHandler.IsEmpty()) DraggingEventHandler.Invoke(this, p);
    });
    provider->DropEventHandler.Add([this](engine::Vector3 p) {
        if (!DropEventHandler.IsEmpty()) DropEventHandler.Invoke(this, p);
    });
    provider->ClicDownEventHandler.Add([this] {
        if (!ClicDownEventHandler.IsEmpty()) ClicDownEventHandler.Invoke(this);
    });
    provider->ClicUpEventHandler.Add([this] {
        if (!ClicUpEventHandler.IsEmpty()) ClicUpEventHandler.Invoke(this);
    });
}

void CardView3D::UpdateFrontSprite(const engine::Sprite& sprite)
{
    if (auto* r = frontFaceRenderer.Get()) r->sprite = sprite;
}

void CardView3D::UpdateBackSprite(const engine::Sprite& sprite)
{
    if (auto* r = backFaceRenderer.Get()) r->sprite = sprite;
}

void CardView3D::UpdatePosition(const engine::Vector3& position)
{
    GetTransform().SetPosition(position);
}

engine::Vector3 CardView3D::CurrentPosition() const
{
    return GetTransform().Position();
}

void CardView3D::UpdateInputs(std::optional<bool> clicActive, std::optional<bool> dragActive)
{
    InputProvider3D* provider = inputProvider.Get();
    if (!provider) return;
    if (clicActive) provider->clickable = *clicActive;
    if (dragActive) provider->draggable = *dragActive;
}

// Sets the angles without stopping a running flip, which would turn the card on again. Stop the
// animations first, as GameView::InitializeBoard does.
void CardView3D::UpdateOrientation(bool frontSideHided)
{
    GetTransform().SetLocalEulerAngles(frontSideHided ? engine::Vector3{0.0f, 0.0f, 0.0f}
                                                      : engine::Vector3{0.0f, 180.0f, 0.0f});
}

InputProvider3D* CardView3D::InputProvider() const { return inputProvider.Get(); }
engine::SpriteRenderer* CardView3D::FrontRenderer() const { return frontFaceRenderer.Get(); }
engine::SpriteRenderer* CardView3D::BackRenderer() const { return backFaceRenderer.Get(); }

engine::GameObject* CardView3D::Visual() const
{
    // Relies on the visual being the first child, as Create attaches it; a child placed before it
    // would be returned instead.
    engine::Transform* child = GetTransform().GetChild(0);
    return child ? &child->GetGameObject() : nullptr;
}

} // namespace solitaire

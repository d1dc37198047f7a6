#include "game/view/ui/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace solitaire::ui {

engine::GameObject& Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size)
{
    engine::GameObject& object = engine::CreateUiObject(name, parent);
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return object;
}

engine::Image& Panel(engine::GameObject& object, const engine::Color& color, const std::string& sprite)
{
    engine::Image& image = object.AddComponent<engine::Image>();
    image.color = color;
    if (!sprite.empty()) image.sprite = engine::TextureCache::Instance().GetSprite(sprite);
    return image;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, float fontSize, const engine::Color& color)
{
    engine::Text& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

engine::Button& TextButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& text,
                           const engine::Color& color, float fontSize)
{
    engine::GameObject& object = Rect(name, parent, anchor, anchor, position, size);
    engine::Image& image = Panel(object, color);
    engine::Button& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    engine::GameObject& labelObject = Rect("Label", &object.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    Label(labelObject, text, fontSize);
    return button;
}

engine::Text* ButtonLabel(engine::Button& button)
{
    engine::Transform* label = button.GetTransform().Find("Label");
    return label ? label->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

} // namespace solitaire::ui

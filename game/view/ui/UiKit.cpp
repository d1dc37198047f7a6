/*
 * Builds interface objects in code by stacking small helpers: Rect makes the object, Panel and
 * Label add the graphics, and TextButton combines them. ScrollingText and ScrollList both set up a
 * clipping viewport with a top-anchored content inside it; the first wraps an existing label, the
 * second starts empty and also adds the mouse wheel. ListRoom measures how far such a viewport may
 * reach before it meets a footer.
 */
#include "game/view/ui/UiKit.h"

#include "game/view/ui/WheelScroll.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace solitaire::ui {

engine::GameObject& Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size)
{
    return engine::CreateUiRect(name, parent, anchorMin, anchorMax, position, size).GetGameObject();
}

engine::Image& Panel(engine::GameObject& object, const engine::Color& color, const std::string& sprite)
{
    engine::Image& image = object.AddComponent<engine::Image>();
    image.color = color;
    // An empty name leaves the image without a sprite, so it shows as plain colour.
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
    // Labels lie on top of buttons, so they must not take the press meant for the graphic beneath.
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
    // Stretched over the whole button, so the negative size is an inset: a button of 200 by 60
    // gets a label area of 184 by 56. ButtonLabel looks the child up by this exact name.
    engine::GameObject& labelObject = Rect("Label", &object.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {-16.0f, -4.0f});
    engine::Text& label = Label(labelObject, text, fontSize);
    label.wrap = true; // a label too long for one line wraps before it shrinks
    label.autoSize = true;
    label.maxFontSize = fontSize;
    // Keeps the minimum from exceeding the maximum: size 30 may shrink to 12, while size 10 stays
    // at 10.
    label.minFontSize = std::min(fontSize, 12.0f);
    return button;
}

void ScrollingText(engine::Text& label, const engine::Transform* footer)
{
    auto& rect = engine::EnsureRectTransform(label.GetGameObject());
    engine::Transform* parent = rect.Parent();
    auto* scroll = parent ? parent->GetGameObject().GetComponent<engine::ScrollRect>() : nullptr;
    // A parent scroll rect whose content is this very label means that an earlier call has already
    // built the viewport, so only the height is refitted. Without this test each call would nest
    // another viewport.
    if (!scroll || scroll->content.Get() != &rect) {
        // The viewport takes the label's place; the label becomes its top-anchored content.
        engine::GameObject& view = engine::CreateUiObject(label.GetName() + "View", parent);
        engine::RectTransform& viewRect = engine::EnsureRectTransform(view);
        // Copied while the label still has its original placement, which is overwritten further
        // down.
        viewRect.SetPlacement(rect.Placement());
        view.AddComponent<engine::RectMask2D>();
        view.AddComponent<engine::Image>().color = engine::Color::Clear(); // catches the drags
        scroll = &view.AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = engine::ScrollRect::MovementType::Clamped;
        scroll->viewport = &viewRect;
        const float room = ListRoom(&viewRect, footer);
        const float height = viewRect.GetRect().height;
        if (footer && room > 0.0f && room < height) {
            // Keep the top edge, lift the bottom one above the footer (sizes around a centred pivot).
            viewRect.SetSizeDelta(viewRect.SizeDelta() - engine::Vector2{0.0f, height - room});
            // Shrinking around the centre moves both edges, so the centre rises by half the
            // difference. With a height of 400 and room for 340, the size drops by 60 and the
            // centre goes up 30: the top stays put and the bottom rises by 60.
            viewRect.SetAnchoredPosition(viewRect.AnchoredPosition() + engine::Vector2{0.0f, (height - room) * 0.5f});
        }
        rect.SetParent(&view.GetTransform(), false);
        rect.SetAnchorMin({0.0f, 1.0f});
        rect.SetAnchorMax({1.0f, 1.0f});
        // With the pivot on the top edge, a change of height grows the text downwards and leaves
        // its first line in place.
        rect.SetPivot({0.5f, 1.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        rect.SetSizeDelta({0.0f, viewRect.SizeDelta().y});
        scroll->content = &rect;
        label.alignment = engine::TextAnchor::UpperCenter;
    }
    // Set after the anchors, since the height wrapped text needs depends on its width. The extra 8
    // units leave some space below the last line.
    rect.SetSizeDelta({0.0f, label.PreferredHeight() + 8.0f});
    scroll->SetVerticalNormalizedPosition(1.0f); // from the top
}

engine::RectTransform& ScrollList(engine::Transform* parent, engine::Vector2 position, engine::Vector2 size)
{
    engine::GameObject& view = Rect("List", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    engine::RectTransform& viewRect = engine::EnsureRectTransform(view);
    view.AddComponent<engine::RectMask2D>();
    view.AddComponent<engine::Image>().color = engine::Color::Clear(); // catches the drags
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    scroll.viewport = &viewRect;
    engine::GameObject& content = engine::CreateUiObject("Content", &view.GetTransform());
    engine::RectTransform& rect = engine::EnsureRectTransform(content);
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    // The content starts with no height, so there is nothing to scroll until the caller sets one.
    rect.SetSizeDelta({0.0f, 0.0f});
    scroll.content = &rect;
    view.AddComponent<WheelScroll>();
    return rect;
}

// Both edges are measured in the parent's space. With the list's top at 300, its bottom at -300, a
// footer whose top is at -250 and a gap of 8, the usable bottom is max(-300, -242) = -242, leaving
// 542. Content that is null or has no rectangle gives 0.
float ListRoom(const engine::Transform* content, const engine::Transform* footer, float gap)
{
    const auto* list = dynamic_cast<const engine::RectTransform*>(content);
    if (!list) return 0.0f;
    const engine::Rect own = list->GetRect();
    const float top = list->LocalPosition().y + own.YMax();
    float bottom = list->LocalPosition().y + own.YMin();
    const auto* below = dynamic_cast<const engine::RectTransform*>(footer);
    // A footer under another parent is ignored, because its local coordinates could not be
    // compared with the list's.
    if (below && below->Parent() == list->Parent()) {
        bottom = std::max(bottom, below->LocalPosition().y + below->GetRect().YMax() + gap);
    }
    return std::max(0.0f, top - bottom);
}

// Gives null for a button without such a child, or when the child carries no text.
engine::Text* ButtonLabel(engine::Button& button)
{
    engine::Transform* label = button.GetTransform().Find("Label");
    return label ? label->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

} // namespace solitaire::ui

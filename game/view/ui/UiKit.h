#pragma once

// Small builders for the game's interface templates: panels, labels and buttons laid out by
// anchors, in the look shared by the HUD and every popup.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class RectTransform;
class Transform;
}

namespace solitaire::ui {

struct Look {
    static engine::Color Panel() { return {0.11f, 0.16f, 0.20f, 1.0f}; } // opaque: nothing behind reads through
    static engine::Color Accent() { return {0.24f, 0.62f, 0.36f, 1.0f}; }
    static engine::Color Neutral() { return {0.33f, 0.40f, 0.47f, 1.0f}; }
    static engine::Color Text() { return {0.96f, 0.96f, 0.94f, 1.0f}; }
};

// An object with a rectangle at (anchorMin..anchorMax) of the parent, offset by `position` and
// `size` (canvas units, around a centred pivot).
engine::GameObject& Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size);
engine::Image& Panel(engine::GameObject& object, const engine::Color& color, const std::string& sprite = "");
engine::Text& Label(engine::GameObject& object, const std::string& text, float fontSize,
                    const engine::Color& color = Look::Text());
// A coloured button with a centred one-line label that shrinks to fit it; the label is the child
// named "Label".
engine::Button& TextButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& text,
                           const engine::Color& color = Look::Accent(), float fontSize = 30.0f);
engine::Text* ButtonLabel(engine::Button& button);
// The height a list laid from the top of `content` downwards may use: down to the content's own
// bottom, or to `gap` above `footer` (a sibling, such as the close button) when that is higher.
// Makes a long label scroll: the label moves into a clipping viewport that takes its place and is
// sized to its text's height; the viewport ends above `footer` (a sibling such as the close
// button). Calling it again refits the height to the current text.
void ScrollingText(engine::Text& label, const engine::Transform* footer = nullptr);
// A vertical scrolling list at `position` (from the parent's centre) of `size`: a clipping
// viewport that takes drags and the mouse wheel, and the content to lay rows into, anchored to
// the viewport's top and stretched over its width. Set the content's height to the rows' total.
engine::RectTransform& ScrollList(engine::Transform* parent, engine::Vector2 position, engine::Vector2 size);
float ListRoom(const engine::Transform* content, const engine::Transform* footer, float gap = 8.0f);

} // namespace solitaire::ui

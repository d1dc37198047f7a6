#pragma once

// The debug menu's look: the builders of its canvas objects (rows, labels, buttons) shared by the
// menu's templates and the drop-down's option buttons. Sizes are canvas units of the menu canvas.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace korvet::debuglook {

constexpr float FontSize = 26.0f;
constexpr float RowHeight = 56.0f;

engine::Color Background();
engine::Color Bar();
engine::Color ButtonFace();
engine::Color TextColor();

// A child object with a rectangle stretched over (anchorMin..anchorMax) of the parent.
engine::GameObject& Area(const std::string& name, engine::Transform& parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax);
engine::Image& Fill(engine::GameObject& object, const engine::Color& color);
engine::Text& Label(engine::GameObject& object, const std::string& text, float fontSize = FontSize);
// A row for a vertical list: its height is `height` unless a layout element of its own says more.
engine::GameObject& Row(const std::string& name, engine::Transform& parent, float height = RowHeight);
// A button filling `object`, with its label in the child "Label".
engine::Button& ButtonOn(engine::GameObject& object, const std::string& text, float fontSize = FontSize);

} // namespace korvet::debuglook

/*
 * Builds the plain canvas objects of the debug menu in code, by creating a UI object or taking an
 * existing one and adding engine components to it. Area and Row create child objects, Fill and
 * Label put a graphic on the object they are given, and ButtonOn combines Fill, Area and Label
 * into a clickable whole. Each builder returns a reference to what it made, so a caller can go on
 * adjusting it, as ButtonOn does with the label.
 */
#include "korvet/debugmenu/DebugMenuLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace korvet::debuglook {

engine::Color Background() { return {0.07f, 0.08f, 0.10f, 0.98f}; }
engine::Color Bar() { return {0.16f, 0.18f, 0.22f, 1.0f}; }
engine::Color ButtonFace() { return {0.26f, 0.32f, 0.40f, 1.0f}; }
engine::Color TextColor() { return {0.95f, 0.95f, 0.95f, 1.0f}; }

engine::GameObject& Area(const std::string& name, engine::Transform& parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax)
{
    engine::GameObject& object = engine::CreateUiObject(name, &parent);
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    // Zero offsets put the edges exactly on the anchors, so the rectangle follows the parent's
    // size.
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
    return object;
}

engine::Image& Fill(engine::GameObject& object, const engine::Color& color)
{
    engine::Image& image = object.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, float fontSize)
{
    engine::Text& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = TextColor();
    label.alignment = engine::TextAnchor::MiddleLeft;
    // The text takes no pointer hits, so a click on a button's caption goes to the button's face
    // behind it.
    label.raycastTarget = false;
    return label;
}

engine::GameObject& Row(const std::string& name, engine::Transform& parent, float height)
{
    engine::GameObject& row = engine::CreateUiObject(name, &parent);
    engine::EnsureRectTransform(row).SetSizeDelta({0.0f, height});
    auto& element = row.AddComponent<engine::LayoutElement>();
    element.minHeight = height;
    element.preferredHeight = height;
    return row;
}

engine::Button& ButtonOn(engine::GameObject& object, const std::string& text, float fontSize)
{
    engine::Image& face = Fill(object, ButtonFace());
    engine::Button& button = object.AddComponent<engine::Button>();
    // Fill has to run first because its image becomes the button's target graphic.
    button.targetGraphic = &face;
    engine::GameObject& labelObject = Area("Label", object.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f});
    // Replaces Area's zero offsets with an inset of 12 units at the sides and 2 at top and bottom:
    // a 200 by 56 button leaves 176 by 52 for its caption.
    engine::EnsureRectTransform(labelObject).SetOffsetMin({12.0f, 2.0f});
    engine::EnsureRectTransform(labelObject).SetOffsetMax({-12.0f, -2.0f});
    engine::Text& label = Label(labelObject, text, fontSize);
    label.alignment = engine::TextAnchor::MiddleCenter;
    // A caption too long for the inset area shrinks from fontSize down to 12 at the least; the
    // default size gives a range of 12 to 26.
    label.autoSize = true;
    label.maxFontSize = fontSize;
    label.minFontSize = 12.0f;
    return button;
}

} // namespace korvet::debuglook

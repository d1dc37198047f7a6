/*
 * Registers a builder that puts the loading screen together in code, under the template name by
 * which it is later requested. Build adds a canvas to the root it is given, then a full-size dim
 * panel, and hangs the spinner and the label under that panel, so they share its area. Only the
 * panel takes the pointer.
 */
#include "korvet/adsmodule/AdsLoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "korvet/adsmodule/ImageRotator.h"

namespace korvet {

namespace {

// With both anchors on the parent's centre, the size delta is the full size and the position is an
// offset from that centre. The spinner thus spans 8 to 72 vertically and the label -70 to -10,
// leaving a gap of 18.
engine::RectTransform& Centred(engine::GameObject& object, engine::Vector2 position, engine::Vector2 size)
{
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

void Build(engine::GameObject& root)
{
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = AdsLoadingScreen::SortingOrder;
    engine::GameObject& dim = engine::GameObject::Create("Dim", &root.GetTransform());
    dim.AddComponent<engine::RectTransform>().Stretch();
    auto& panel = dim.AddComponent<engine::Image>();
    panel.color = engine::Color{0.0f, 0.0f, 0.0f, 0.6f};
    panel.raycastTarget = true;   // nothing under it takes the pointer while the advert loads

    engine::GameObject& spinner = engine::GameObject::Create("Spinner", &dim.GetTransform());
    Centred(spinner, {0.0f, 40.0f}, {64.0f, 64.0f});
    // The rotator sits on the parent of both arms, so they turn as one cross.
    spinner.AddComponent<ImageRotator>();
    for (int bar = 0; bar < 2; ++bar) {
        engine::GameObject& arm = engine::GameObject::Create("Arm", &spinner.GetTransform());
        auto& rect = Centred(arm, {0.0f, 0.0f}, bar == 0 ? engine::Vector2{64.0f, 12.0f} : engine::Vector2{12.0f, 64.0f});
        (void)rect;
        auto& image = arm.AddComponent<engine::Image>();
        // The arms differ in shade because a cross of one colour looks the same after every
        // quarter turn.
        image.color = bar == 0 ? engine::Color::White() : engine::Color{0.8f, 0.8f, 0.8f, 1.0f};
        image.raycastTarget = false;
    }

    engine::GameObject& label = engine::GameObject::Create("Label", &dim.GetTransform());
    Centred(label, {0.0f, -40.0f}, {600.0f, 60.0f});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Loading advert";
    text.fontSize = 32.0f;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = engine::Color::White();
    text.raycastTarget = false;
}

} // namespace

void AdsLoadingScreen::RegisterTemplate() { engine::Prefabs::Register(TemplateName, Build); }

} // namespace korvet

/*
 * Builds the editor's simulated tracking prompt in code and passes its button clicks on.
 * RegisterTemplate ties BuildPrompt to the template name; BuildPrompt lays out the canvas and
 * gives the view its two buttons. The view's Start then hooks their clicks to OnAllowTracking and
 * OnDenyTracking, to which the editor provider subscribes, and OnDestroy unhooks them.
 */
#include "korvet/privacy/att/EditorAttPopupView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace korvet {

namespace {

constexpr int PromptSortingOrder = 90;   // above the game's popups, below the debug menu

// Places a box around the parent's centre, with y as the offset of its middle from there.
engine::GameObject& Centred(const std::string& name, engine::Transform& parent, engine::Vector2 size, float y)
{
    return engine::CreateUiRect(name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, size).GetGameObject();
}

engine::Text& Label(engine::GameObject& object, const std::string& text, float fontSize)
{
    engine::Text& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = engine::TextAnchor::MiddleCenter;
    // The text must not catch the pointer, or it would cover the button face it lies on.
    label.raycastTarget = false;
    return label;
}

// The face image is the button's target graphic; the text sits on a child stretched over the whole
// button.
engine::Button& PromptButton(const std::string& name, engine::Transform& parent, float y, const std::string& text)
{
    engine::GameObject& object = Centred(name, parent, {440.0f, 64.0f}, y);
    engine::Image& face = object.AddComponent<engine::Image>();
    face.color = engine::Color{0.20f, 0.45f, 0.90f, 1.0f};
    engine::Button& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    engine::GameObject& label = engine::CreateUiObject("Label", &object.GetTransform());
    engine::EnsureRectTransform(label).Stretch();
    Label(label, text, 24.0f);
    return button;
}

void BuildPrompt(engine::GameObject& root)
{
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = PromptSortingOrder;
    root.AddComponent<engine::CanvasScaler>();
    engine::GameObject& shade = engine::CreateUiObject("Shade", &root.GetTransform());
    engine::EnsureRectTransform(shade).Stretch();
    shade.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.6f};

    // The panel reaches 210 units above and below its centre. The title spans 120 to 180, the
    // message 20 to 100, the allow button -92 to -28 and the deny button -172 to -108, so nothing
    // overlaps; check these spans when changing a size or offset.
    engine::GameObject& panel = Centred("Panel", root.GetTransform(), {520.0f, 420.0f}, 0.0f);
    panel.AddComponent<engine::Image>().color = engine::Color{0.95f, 0.95f, 0.97f, 1.0f};
    Label(Centred("Title", panel.GetTransform(), {480.0f, 60.0f}, 150.0f),
          "Allow this app to track your activity across other companies' apps and websites?", 22.0f)
        .color = engine::Color{0.05f, 0.05f, 0.05f, 1.0f};
    Label(Centred("Message", panel.GetTransform(), {480.0f, 80.0f}, 60.0f),
          "Simulated tracking prompt (editor)", 18.0f)
        .color = engine::Color{0.25f, 0.25f, 0.25f, 1.0f};

    // Both handles must be set before the view's Start runs, because Start hooks only the buttons
    // it finds and does not look again.
    EditorAttPopupView& view = root.AddComponent<EditorAttPopupView>();
    view._allowTrackingButton = &PromptButton("AllowTracking", panel.GetTransform(), -60.0f, "Allow");
    view._denyTrackButton = &PromptButton("DenyTracking", panel.GetTransform(), -140.0f, "Ask App Not to Track");
}

} // namespace

// The name must equal EditorAttProvider::EditorAttPopupPath, by which the provider asks for the
// template.
void EditorAttPopupView::RegisterTemplate() { engine::Prefabs::Register("EditorAttPopupCanvas", BuildPrompt); }

void EditorAttPopupView::Start()
{
    if (engine::Button* allow = _allowTrackingButton.Get())
        allowToken = allow->onClick.Add([this] {
            // Once one button has been answered the provider has left both events, so a further
            // click finds them empty and does nothing.
            if (!OnAllowTracking.IsEmpty()) OnAllowTracking.Invoke();
        });
    if (engine::Button* deny = _denyTrackButton.Get())
        denyToken = deny->onClick.Add([this] {
            if (!OnDenyTracking.IsEmpty()) OnDenyTracking.Invoke();
        });
}

void EditorAttPopupView::OnDestroy()
{
    // A button may be destroyed before the view, so each handle is resolved again here.
    if (engine::Button* allow = _allowTrackingButton.Get()) allow->onClick.Remove(allowToken);
    if (engine::Button* deny = _denyTrackButton.Get()) deny->onClick.Remove(denyToken);
    allowToken = denyToken = 0;
}

void AtTrackingPopupButton::Awake() { _button = engine::Handle<engine::Button>(GetComponent<engine::Button>()); }

void AtTrackingPopupButton::Start() { GetGameObject().SetActive(false); }

} // namespace korvet

/*
 * Builds a dialog from a spec out of engine UI objects and reports the choice through two
 * callbacks. Open stores the spec and callbacks, then has Build lay out the rows from the top
 * down. Button clicks, and the back key through OnInput, end in Press, which closes the panel
 * before it calls back. Picking stars recolours them and calls back without closing. The closed
 * flag is never cleared: once set, Press and Close do nothing and Find skips the panel.
 */
#include "sdk/dialogs/DialogPanel.h"

#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace sdk {

namespace {

const engine::Color Ink{0.12f, 0.12f, 0.14f, 1.0f};
const engine::Color StarOff{0.72f, 0.72f, 0.74f, 1.0f};
const engine::Color StarOn{0.98f, 0.72f, 0.10f, 1.0f};

// A rectangle hung from the top of its parent, centred, `y` pixels down.
engine::RectTransform& Row(engine::GameObject& object, float y, float width, float height)
{
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0.5f, 1.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, -y});
    rect.SetSizeDelta({width, height});
    return rect;
}

// The text fills its parent through a child object of its own, and StarAt relies on that nesting.
// Auto-sizing may shrink it from the given size down to 10 to fit.
engine::Text& Label(engine::GameObject& parent, const std::string& text, float size, const engine::Color& color)
{
    engine::GameObject& object = engine::GameObject::Create("Label", &parent.GetTransform());
    object.AddComponent<engine::RectTransform>().Stretch();
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = color;
    // The label must not take the pointer from the button it lies on.
    label.raycastTarget = false;
    // Text from the spec is shown literally, even if it contains markup.
    label.richText = false;
    label.autoSize = true;
    label.minFontSize = 10.0f;
    label.maxFontSize = size;
    return label;
}

} // namespace

DialogPanel& DialogPanel::Open(const DialogSpec& spec, std::function<void(int)> onButton, std::function<void(int)> onStar)
{
    engine::GameObject& object = engine::GameObject::Create(spec.name.empty() ? "Dialog" : spec.name);
    // Keeps an open dialog alive when the scene changes.
    engine::DontDestroyOnLoad(&object);
    object.AddComponent<engine::Canvas>().sortingOrder = SortingOrder;
    DialogPanel& panel = object.AddComponent<DialogPanel>();
    panel.spec = spec;
    panel.onButton = std::move(onButton);
    panel.onStar = std::move(onStar);
    // Build reads the spec, so it has to come after the assignments above.
    panel.Build();
    return panel;
}

// Compares the spec's name, not the object's, so a panel opened without a name is not found as
// "Dialog". If several match, the first one listed is returned.
DialogPanel* DialogPanel::Find(const std::string& name)
{
    for (DialogPanel* panel : engine::FindObjectsOfType<DialogPanel>())
        if (panel->spec.name == name && !panel->closed) return panel;
    return nullptr;
}

void DialogPanel::Awake()
{
    inputHandler = engine::FrameLoop::AddPhaseHandler(engine::Phase::Input, [this](engine::Phase) { OnInput(); }, 40);
}

void DialogPanel::OnDestroy()
{
    // The handler captures this panel, so it must be removed before the panel is gone.
    engine::FrameLoop::RemovePhaseHandler(inputHandler);
    inputHandler = 0;
}

// The back key belongs to the open dialog: it presses its last button.
void DialogPanel::OnInput()
{
    if (buttons.empty() || !engine::Keyboard::GetKeyDown(engine::Key::Escape)) return;
    // Consumed before the press, so that the same key press does not also reach something the
    // button callback opens. A dialog without buttons returns earlier and leaves the key alone.
    engine::Keyboard::ConsumeKeyDown(engine::Key::Escape);
    Press(static_cast<int>(buttons.size()) - 1);
}

void DialogPanel::Build()
{
    // At least 1, so a screen that reports zero size still gives positive sizes.
    const float screenWidth = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float screenHeight = static_cast<float>(std::max(1, engine::Screen::Height()));
    const float width = std::min(560.0f, screenWidth * 0.88f);
    const float buttonHeight = std::min(64.0f, screenHeight * 0.07f);
    const float gap = buttonHeight * 0.25f;
    const float titleHeight = buttonHeight * 1.1f;
    const float messageHeight = spec.message.empty() ? 0.0f : buttonHeight * 1.9f;
    const float starsHeight = spec.stars > 0 ? buttonHeight * 1.2f : 0.0f;
    // On a 1000 by 1000 screen a button is 64 high and the gap 16. With a message, no stars and
    // two buttons this gives 16 + 70.4 + 121.6 + 2 * 80 + 16 = 384. The rows below must advance y
    // by the same amounts, or they will not fit the box.
    const float height = gap + titleHeight + messageHeight + starsHeight +
                         static_cast<float>(spec.buttons.size()) * (buttonHeight + gap) + gap;

    engine::GameObject& self = GetGameObject();
    engine::GameObject& dimmer = engine::GameObject::Create("Dimmer", &self.GetTransform());
    dimmer.AddComponent<engine::RectTransform>().Stretch();
    auto& shade = dimmer.AddComponent<engine::Image>();
    shade.color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
    shade.raycastTarget = true;   // nothing under the dialog takes the pointer

    engine::GameObject& box = engine::GameObject::Create("Panel", &self.GetTransform());
    auto& boxRect = box.AddComponent<engine::RectTransform>();
    boxRect.SetAnchorMin({0.5f, 0.5f});
    boxRect.SetAnchorMax({0.5f, 0.5f});
    boxRect.SetPivot({0.5f, 0.5f});
    boxRect.SetSizeDelta({width, height});
    box.AddComponent<engine::Image>().color = engine::Color{0.97f, 0.97f, 0.95f, 1.0f};

    float y = gap;
    const float inner = width - 2.0f * gap;
    engine::GameObject& title = engine::GameObject::Create("Title", &box.GetTransform());
    Row(title, y, inner, titleHeight);
    Label(title, spec.title, buttonHeight * 0.5f, Ink).fontStyle = engine::FontStyle::Bold;
    y += titleHeight;
    if (!spec.message.empty()) {
        engine::GameObject& message = engine::GameObject::Create("Message", &box.GetTransform());
        Row(message, y, inner, messageHeight);
        engine::Text& text = Label(message, spec.message, buttonHeight * 0.36f, Ink);
        text.wrap = true;
        y += messageHeight;
    }
    if (spec.stars > 0) {
        // Limited by the row height and by an equal share of the width, so many stars shrink
        // sideways instead of overflowing the box.
        const float size = std::min(starsHeight, inner / static_cast<float>(spec.stars));
        for (int i = 0; i < spec.stars; ++i) {
            engine::GameObject& star = engine::GameObject::Create("Star " + std::to_string(i + 1), &box.GetTransform());
            auto& rect = Row(star, y, size, starsHeight);
            // Replaces Row's centred position to spread the stars evenly about the middle: five
            // stars sit at -2, -1, 0, 1 and 2 times the size.
            rect.SetAnchoredPosition({(static_cast<float>(i) - (spec.stars - 1) * 0.5f) * size, -y});
            star.AddComponent<engine::Image>().color = engine::Color::Clear();
            auto& button = star.AddComponent<engine::Button>();
            button.onClick.Add([this, i] { PickStars(i + 1); });
            starLabels.push_back(&Label(star, "\u2605", starsHeight * 0.8f, StarOff));
        }
        y += starsHeight;
    }
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
        y += gap;
        engine::GameObject& object = engine::GameObject::Create("Button " + spec.buttons[i], &box.GetTransform());
        Row(object, y, inner, buttonHeight);
        object.AddComponent<engine::Image>().color = i == 0 ? engine::Color{0.16f, 0.46f, 0.30f, 1.0f} : engine::Color{0.30f, 0.32f, 0.36f, 1.0f};
        auto& button = object.AddComponent<engine::Button>();
        // Captured by value, since the click comes long after the loop has ended.
        const int index = static_cast<int>(i);
        button.onClick.Add([this, index] { Press(index); });
        buttons.push_back(&button);
        Label(object, spec.buttons[i], buttonHeight * 0.4f, engine::Color::White());
        y += buttonHeight;
    }
}

void DialogPanel::PickStars(int stars)
{
    // A number out of range is pulled in: 9 becomes 5 in a row of five. The callback gets the
    // limited value, and a later pick replaces the earlier one.
    selectedStars = std::clamp(stars, 0, spec.stars);
    for (std::size_t i = 0; i < starLabels.size(); ++i)
        if (engine::Text* label = starLabels[i].Get()) label->color = static_cast<int>(i) < selectedStars ? StarOn : StarOff;
    if (onStar) onStar(selectedStars);
}

void DialogPanel::Press(int button)
{
    // The closed test lets one press through at most, so a second click or a back key before the
    // object is destroyed does not call back again.
    if (closed || button < 0 || button >= static_cast<int>(spec.buttons.size())) return;
    // Copied first because Close clears onButton. Calling it last means the callback can open
    // another dialog with this one already marked closed.
    std::function<void(int)> handler = onButton;
    Close();
    if (handler) handler(button);
}

// Called directly, it dismisses the panel without telling either callback. Dropping them also
// releases whatever they captured.
void DialogPanel::Close()
{
    if (closed) return;
    closed = true;
    onButton = nullptr;
    onStar = nullptr;
    engine::Destroy(&GetGameObject());
}

engine::Button* DialogPanel::ButtonAt(int index) const
{
    return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[index].Get() : nullptr;
}

engine::Button* DialogPanel::StarAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(starLabels.size())) return nullptr;
    engine::Text* label = starLabels[index].Get();
    // The stored handle is to the text, while the button is on the star object one level up. A
    // label already destroyed gives null.
    return label ? label->GetGameObject().GetTransform().Parent()->GetGameObject().GetComponent<engine::Button>() : nullptr;
}

} // namespace sdk

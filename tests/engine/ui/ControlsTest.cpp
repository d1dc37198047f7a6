/*
 * Exercises hit testing and the interactive controls through the same path as real input: events
 * are injected into PointerInput or Keyboard, processed, and then the controls' state and
 * callbacks are checked. The pointer tests call Process themselves, while keyboard input is
 * delivered by running frames on a FramePump. The fixtures build a canvas around the screen centre
 * (640, 400), so probe points follow from the offsets given to Panel.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/render/Texture.h"
#include "UiTestSupport.h"

namespace engine {
namespace {

class ControlsTest : public testing::UiTest {
protected:
    // The base set-up runs first and the UI system is installed before the canvas is made; derived
    // fixtures rely on `canvas` being ready once this returns.
    void SetUp() override
    {
        UiTest::SetUp();
        UiSystem::Install();
        canvas = &MakeCanvas();
    }

    // An image of `size` centred `offset` from the screen's centre (640, 400).
    GameObject& Panel(Transform& parent, Vector2 offset, Vector2 size, const std::string& name)
    {
        GameObject& object = MakeRect(parent, offset, size, name);
        object.AddComponent<Image>();
        return object;
    }

    // Press and release at one point, both handled by a single Process call. Tests that need to
    // look at the pressed state inject the two halves separately.
    void Tap(Vector2 at)
    {
        PointerInput::Instance().InjectDown(at);
        PointerInput::Instance().InjectUp(at);
        PointerInput::Instance().Process();
    }

    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, TheTopmostTargetUnderThePointerIsHit)
{
    GameObject& back = Panel(canvas->GetTransform(), {0, 0}, {400, 400}, "Back");
    GameObject& front = Panel(canvas->GetTransform(), {100, 0}, {200, 200}, "Front");
    GameObject& ghost = Panel(canvas->GetTransform(), {-100, 0}, {200, 200}, "Ghost");
    ghost.GetComponent<Image>()->raycastTarget = false;
    GameObject& faded = Panel(canvas->GetTransform(), {0, 150}, {100, 100}, "Faded");
    faded.AddComponent<CanvasGroup>().blocksRaycasts = false;
    GameObject& off = Panel(canvas->GetTransform(), {0, -150}, {100, 100}, "Off");
    off.SetActive(false);
    Canvas& overlay = MakeCanvas(5);
    GameObject& top = Panel(overlay.GetTransform(), {150, 150}, {50, 50}, "OnTop");

    struct Probe {
        Vector2 at;
        GameObject* expected;
    };
    // Screen y grows upward, so an offset of +150 is y = 550. Back spans 440 to 840 across and 200
    // to 600 up, so it lies under every probe but the last and is what shows when a nearer panel
    // does not count.
    const Probe probes[] = {
        {{740, 400}, &front},     // later sibling over earlier
        {{540, 400}, &back},      // through a graphic that takes no pointer
        {{640, 550}, &back},      // through a group that lets raycasts pass
        {{640, 250}, &back},      // inactive objects are not there
        {{790, 550}, &top},       // the higher canvas first
        {{100, 100}, nullptr},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        EXPECT_EQ(EventSystem::Instance().Raycast(p.at), p.expected);
    }
    // The point lies in OnTop (765 to 815 across) and in Back, which is on the other canvas, so
    // the full list crosses canvases.
    EXPECT_EQ(EventSystem::Instance().RaycastAll({790, 550}).size(), 2u);
}

TEST_F(ControlsTest, MasksClipWhatTakesThePointer)
{
    GameObject& view = MakeRect(canvas->GetTransform(), {0, 0}, {100, 100}, "View");
    view.AddComponent<RectMask2D>();
    GameObject& item = Panel(view.GetTransform(), {0, 100}, {100, 300}, "Item");
    // The view covers y 350 to 450 and the item 350 to 650, so 420 is inside both. The view has no
    // graphic of its own, which is why the next probe finds nothing at all.
    EXPECT_EQ(EventSystem::Instance().Raycast({640, 420}), &item);
    EXPECT_EQ(EventSystem::Instance().Raycast({640, 480}), nullptr);   // inside the item, outside the view
}

TEST_F(ControlsTest, AButtonClicksOnlyWhileInteractable)
{
    GameObject& object = Panel(canvas->GetTransform(), {0, 0}, {100, 100}, "Button");
    Button& button = object.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    Tap({640, 400});
    EXPECT_EQ(clicks, 1);
    Tap({800, 400});                              // beside it
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Tap({640, 400});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // The group sits on the canvas object, an ancestor of the button. The button's own flag is
    // back to true by now, so the group alone blocks the next tap.
    auto& group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({640, 400});
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    Tap({640, 400});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, PressingTintsTheTargetAndDisablingDimsIt)
{
    GameObject& object = Panel(canvas->GetTransform(), {0, 0}, {100, 100}, "Button");
    Button& button = object.AddComponent<Button>();
    Image& image = *object.GetComponent<Image>();
    // Only the press is sent, so the pressed look can be checked before the release replaces it.
    PointerInput::Instance().InjectDown({640, 400});
    PointerInput::Instance().Process();
    EXPECT_EQ(image.tint, button.colors.pressedColor);
    EXPECT_EQ(image.color, Color::White());       // the colour itself is left alone
    PointerInput::Instance().InjectUp({640, 400});
    PointerInput::Instance().Process();
    EXPECT_EQ(image.tint, button.colors.normalColor);
    button.SetInteractable(false);
    // No Process or frame comes between, so SetInteractable itself has to apply the disabled look.
    EXPECT_EQ(image.tint, button.colors.disabledColor);
}

TEST_F(ControlsTest, SpriteSwapShowsThePressedSprite)
{
    GameObject& object = Panel(canvas->GetTransform(), {0, 0}, {100, 100}, "Button");
    Button& button = object.AddComponent<Button>();
    Texture texture(4, 4);
    button.transition = Selectable::Transition::SpriteSwap;
    button.spriteState.pressedSprite = Sprite::Create(&texture);
    PointerInput::Instance().InjectDown({640, 400});
    PointerInput::Instance().Process();
    // The pressed sprite goes into overrideSprite, so the image's own sprite need not be saved and
    // put back on release.
    EXPECT_TRUE(object.GetComponent<Image>()->overrideSprite.IsValid());
    PointerInput::Instance().InjectUp({640, 400});
    PointerInput::Instance().Process();
    EXPECT_FALSE(object.GetComponent<Image>()->overrideSprite.IsValid());
}

TEST_F(ControlsTest, AToggleFlipsOnClickAndCanBeSetSilently)
{
    GameObject& object = Panel(canvas->GetTransform(), {0, 0}, {100, 100}, "Toggle");
    // The check mark lies over the toggle at the tapped point. A tap that hits it still has to
    // reach the Toggle on its parent.
    GameObject& check = Panel(object.GetTransform(), {0, 0}, {50, 50}, "Check");
    Toggle& toggle = object.AddComponent<Toggle>();
    toggle.graphic = check.GetComponent<Image>();
    std::vector<bool> reported;
    toggle.onValueChanged.Add([&](bool on) { reported.push_back(on); });

    // This leaves no entry in `reported`, yet the check mark must follow the state all the same.
    // The list at the end holds just the tap (false) and the last SetIsOn (true).
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.GetComponent<Image>()->IsEnabled());
    Tap({640, 400});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.GetComponent<Image>()->IsEnabled());
    toggle.SetIsOn(false);                        // no change, no report
    toggle.SetIsOn(true);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(ControlsTest, AnEventTriggerReportsPressAndRelease)
{
    GameObject& object = Panel(canvas->GetTransform(), {0, 0}, {100, 100}, "Repeat");
    auto& trigger = object.AddComponent<EventTrigger>();
    bool pressed = false;
    std::vector<std::string> seen;
    trigger.AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { pressed = true; seen.push_back("down"); });
    trigger.AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { pressed = false; seen.push_back("up"); });
    PointerInput::Instance().InjectDown({640, 400});
    PointerInput::Instance().Process();
    EXPECT_TRUE(pressed);
    PointerInput::Instance().InjectUp({900, 400});       // released beside it: still the pressed object's
    // The panel ends at x = 690, so this release is outside it. A held-down action such as
    // auto-repeat would run on if the release went to whatever lies under the pointer.
    PointerInput::Instance().Process();
    EXPECT_FALSE(pressed);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

// Adds a focused text field to the control fixture: a 200 by 50 panel with a Text child that shows
// the content. Both callbacks are recorded in order, so tests can check how often they fire as
// well as the final text.
class InputFieldTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        GameObject& object = Panel(canvas->GetTransform(), {0, 0}, {200, 50}, "Input");
        GameObject& label = MakeRect(object.GetTransform(), {0, 0}, {200, 50}, "Text");
        label.AddComponent<Text>();
        field = &object.AddComponent<InputField>();
        field->textComponent = label.GetComponent<Text>();
        field->onValueChanged.Add([this](std::string text) { changes.push_back(text); });
        field->onEndEdit.Add([this](std::string text) { ended.push_back(text); });
        pump = std::make_unique<testing::FramePump>();
        Keyboard::Install();
    }

    // Injected text reaches the field during the frame that follows, so one frame is run before
    // the caller checks anything.
    void Type(const std::string& text)
    {
        Keyboard::InjectText(text);
        pump->Run(1);
    }

    // Down and up go into separate frames, so each is seen on its own and the key is not left held
    // for the next call.
    void Press(Key key)
    {
        Keyboard::InjectKeyDown(key);
        pump->Run(1);
        Keyboard::InjectKeyUp(key);
        pump->Run(1);
    }

    InputField* field = nullptr;
    std::unique_ptr<testing::FramePump> pump;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TakesTypedTextOnlyWhileFocused)
{
    // Text typed without focus is dropped, not queued: the 12 does not turn up after the tap
    // either.
    Type("12");
    EXPECT_EQ(field->GetText(), "");
    Tap({640, 400});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(EventSystem::Instance().CurrentSelectedGameObject(), &field->GetGameObject());
    Type("94");
    Type("10");
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "941");
    EXPECT_EQ(field->textComponent->text, "941");
    // One report per change to the text, not per character: "94" and "10" arrive as whole chunks,
    // and the backspace adds a third entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"94", "9410", "941"}));
    Press(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"941"});
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEdit)
{
    Tap({640, 400});
    Type("ab");
    // The field covers x 540 to 740 and y 375 to 425. Nothing lies at this point, so the selection
    // ends up empty.
    Tap({100, 100});
    pump->Run(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"ab"});
    EXPECT_EQ(EventSystem::Instance().CurrentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTheText)
{
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string input;
        std::string expected;
    };
    // A limit of 0 means none. Filtering comes before the limit: "9a4-1 0 123" loses its letter,
    // hyphen and spaces to become 9410123, and only then is cut to 94101. A minus sign survives
    // only at the front and a decimal point only once. In the last row each accented letter takes
    // two bytes, so 3 characters are 5 bytes.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "Zip: 94-10\n", "Zip: 94-10"},
        {InputField::ContentType::IntegerNumber, 5, "9a4-1 0 123", "94101"},
        {InputField::ContentType::IntegerNumber, 0, "-12-3", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "1.5.2", "1.52"},
        {InputField::ContentType::Alphanumeric, 0, "a-b_c 1\xC3\xA9", "abc1"},
        {InputField::ContentType::Standard, 3, "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},   // limits count characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // The type and limit must be set before SetText, which applies them to the string it is
        // given.
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText(c.input);
        EXPECT_EQ(field->GetText(), c.expected);
    }
}

} // namespace
} // namespace engine

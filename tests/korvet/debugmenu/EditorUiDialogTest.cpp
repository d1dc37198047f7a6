/*
 * Tests a modal dialog that is drawn anew each frame. Alert takes a title, a message, button
 * labels and their actions; a frame then draws the dialog and records where its buttons lie, and a
 * click on such a place runs the action and closes it. An alert raised while another is shown
 * waits in a queue. Because the button places come from drawing, a frame must run between an alert
 * and a click on it.
 */
#include "korvet/debugmenu/EditorUiDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using korvet::EditorUiDialog;

class EditorDialog : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        engine::testing::ResetEngine();
        engine::Screen::ResetForTests();
        engine::Graphics::ResetForTests();
        engine::PointerInput::ResetForTests();
        engine::ImGuiLayer::ResetForTests();
        EditorUiDialog::ResetForTests();
    }

    // Pointer events are processed before drawing, so the dialog drawn in this frame already sees
    // them.
    static void Frame() {
        engine::PointerInput::Instance().Process();
        engine::Graphics::Instance().RenderFrame();
    }

    // Presses and releases the middle of the drawn button with that label.
    static void Click(const std::string& label) {
        const auto& buttons = EditorUiDialog::Instance().LastButtons();
        for (const auto& button : buttons) {
            if (button.label == label) {
                // The centre is copied and the function returns right after the click, because the
                // frames below redraw the dialog and its button list may change under the loop.
                const engine::Vector2 centre = button.screenRect.Center();
                engine::PointerInput::Instance().InjectDown(centre);
                // Press and release fall in separate frames, so the dialog meets them as two
                // events on the same button.
                Frame();
                engine::PointerInput::Instance().InjectUp(centre);
                Frame();
                return;
            }
        }
        ADD_FAILURE() << "no button " << label;
    }

    // Sums the vertices of the triangle commands in the last frame; get_if gives null for other
    // kinds of command, which are skipped.
    static std::size_t DrawnVertices() {
        std::size_t count = 0;
        for (const auto& command : engine::Graphics::Instance().LastFrame().Commands()) {
            if (const auto* tris = std::get_if<engine::DrawTriangles>(&command)) {
                count += tris->vertices.size();
            }
        }
        return count;
    }
};

TEST_F(EditorDialog, CreatesItsOverlayWithADimmedBlockingBackground) {
    EditorUiDialog& dialog = EditorUiDialog::Instance();
    EXPECT_EQ(&EditorUiDialog::Instance(), &dialog) << "one dialog per run";
    engine::GameObject& object = dialog.GetGameObject();
    EXPECT_EQ(object.GetName(), "ROZudGUIDialog");
    EXPECT_FALSE(dialog.IsShown());
    ASSERT_NE(object.GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(object.GetComponent<engine::Canvas>()->sortingOrder, 100);
    engine::Transform* background = object.GetTransform().Find("ROZudGUIDialogBackground");
    ASSERT_NE(background, nullptr);
    auto* image = background->GetGameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // Black at a quarter opacity dims the picture behind the dialog.
    EXPECT_EQ(image->color, (engine::Color{0, 0, 0, 0.25f}));
    // As a raycast target the background catches pointer input meant for the UI beneath it.
    EXPECT_TRUE(image->raycastTarget);
}

TEST_F(EditorDialog, TwoButtonsStandInARowThreeInAColumnLastEntryFirst) {
    EditorUiDialog::Alert("Title", "Message", {"no", "yes"}, {});
    Frame();
    const EditorUiDialog& dialog = EditorUiDialog::Instance();
    // A copy, since the dialog is drawn again below with other buttons.
    auto buttons = dialog.LastButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(dialog.LastButtonsInColumn());
    EXPECT_EQ(buttons[0].label, "YES");
    EXPECT_EQ(buttons[1].label, "NO");
    EXPECT_FLOAT_EQ(buttons[0].screenRect.y, buttons[1].screenRect.y);
    EXPECT_LT(buttons[0].screenRect.x, buttons[1].screenRect.x);

    // Without closing first, the next alert would wait in the queue and the old two buttons would
    // be drawn again.
    EditorUiDialog::Instance().Close();
    EditorUiDialog::Alert("Title", "Message", {"a", "b", "c"}, {});
    Frame();
    buttons = dialog.LastButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(dialog.LastButtonsInColumn());
    EXPECT_EQ(buttons[0].label, "C");
    EXPECT_EQ(buttons[2].label, "A");
    EXPECT_FLOAT_EQ(buttons[0].screenRect.x, buttons[2].screenRect.x);
    // Screen y grows upwards, so the button drawn first has the larger y.
    EXPECT_GT(buttons[0].screenRect.y, buttons[1].screenRect.y) << "drawn top down";
}

TEST_F(EditorDialog, DrawsTheTitleAndTheMessage) {
    // The baseline: the same button with no title and no message, so the difference below comes
    // from the text alone.
    EditorUiDialog::Alert("", "", {"ok"}, {});
    Frame();
    const std::size_t bare = DrawnVertices();
    EditorUiDialog::Instance().Close();
    EditorUiDialog::Alert("Solitaire", "Restart", {"ok"}, {});
    Frame();
    // "Solitaire" has 9 letters and "Restart" 7, which makes 16 glyphs and at least 64 extra
    // vertices.
    EXPECT_GE(DrawnVertices(), bare + 4 * 16) << "four vertices per glyph of the title and the message";
}

TEST_F(EditorDialog, AClickRunsThatButtonsActionOnceAndCloses) {
    int yes = 0;
    int no = 0;
    // Actions match labels by their place in the lists, not by drawing order: YES is drawn second
    // here but must still run the first action.
    EditorUiDialog::Alert("Quit?", "", {"yes", "no"}, {[&] { ++yes; }, [&] { ++no; }});
    Frame();
    ASSERT_TRUE(EditorUiDialog::Instance().IsShown());
    Click("YES");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_FALSE(EditorUiDialog::Instance().IsShown());
    // Further frames after the click must not run the action again.
    Frame();
    Frame();
    EXPECT_EQ(yes, 1);
}

TEST_F(EditorDialog, AButtonWithoutAnActionStillCloses) {
    int first = 0;
    // Fewer actions than labels is allowed; "later" has index 1 and the list holds only index 0.
    EditorUiDialog::Alert("Notice", "", {"ok", "later"}, {[&] { ++first; }});
    Frame();
    Click("LATER");
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(EditorUiDialog::Instance().IsShown());
}

TEST_F(EditorDialog, AnAlertArrivingWhileOneIsShownWaitsItsTurn) {
    std::vector<std::string> answers;
    EditorUiDialog::Alert("First", "", {"one"}, {[&] { answers.push_back("first"); }});
    EditorUiDialog::Alert("Second", "", {"two"}, {[&] { answers.push_back("second"); }});
    Frame();
    EXPECT_EQ(EditorUiDialog::Instance().Title, "First");
    Click("ONE");
    // The waiting alert takes over as part of the click that closed the first one.
    ASSERT_TRUE(EditorUiDialog::Instance().IsShown());
    EXPECT_EQ(EditorUiDialog::Instance().Title, "Second");
    // Draws the second alert, so that its button has a place to click.
    Frame();
    Click("TWO");
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(EditorUiDialog::Instance().IsShown());
}

TEST_F(EditorDialog, AnActionThatAsksAgainIsAnsweredToo) {
    int confirmed = 0;
    // The new alert is raised from inside the click on the old one, so closing the old one must
    // not throw it away.
    EditorUiDialog::Alert("Delete?", "", {"yes"}, {[&] {
                              EditorUiDialog::Alert("Sure?", "", {"sure"}, {[&] { ++confirmed; }});
                          }});
    Frame();
    Click("YES");
    ASSERT_TRUE(EditorUiDialog::Instance().IsShown());
    Frame();
    Click("SURE");
    EXPECT_EQ(confirmed, 1);
}

TEST_F(EditorDialog, FontSizeFollowsTheScreenWidth) {
    // Set before the frame, because the skin is looked at only after the dialog was drawn at this
    // width.
    engine::Screen::SetSize(1080, 1920);
    EditorUiDialog::Alert("Title", "", {"ok"}, {});
    Frame();
    const korvet::GuiSkin& skin = EditorUiDialog::Instance().GetGUISkin();
    EXPECT_EQ(skin.labelFontSize, 32);
    EXPECT_EQ(skin.buttonFontSize, 32);
    EXPECT_EQ(skin.boxFontSize, 32);
    EXPECT_EQ(skin.toggleFontSize, 32);
    EXPECT_FLOAT_EQ(EditorUiDialog::Instance().GetWindowWidth(), 1080.0f);
    EXPECT_FLOAT_EQ(EditorUiDialog::Instance().GetWindowHeight(), 1920.0f);
}

// Needs no fixture, as the conversion is a static function called without any dialog.
TEST(EditorDialogText, UpperCasesLatinGreekAndCyrillic) {
    const std::pair<const char*, const char*> cases[] = {
        {"yes", "YES"}, {"ça va", "ÇA VA"}, {"да", "ДА"}, {"ёж", "ЁЖ"}, {"ναι", "ΝΑΙ"},
        {"straße", "STRAßE"}, {"ok\xff", "OK\xff"},
    };
    for (const auto& [text, upper] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EditorUiDialog::ToUpperText(text), upper);
    }
}

}  // namespace

/*
 * Follows a dialog request from the static NativePopups calls through the platform's
 * implementation to the dialog and back to the chosen action. Some tests put a recorder in the
 * slot to see what NativePopups passes on, some call the iOS and Android routes directly with a
 * presenter that captures the alert, and some press real buttons of the desktop dialog through
 * injected pointer input. The slot, presenter, dialog and engine are static, so the fixture resets
 * them before and after each test. In the desktop tests a frame must be drawn before a button can
 * be found and pressed.
 */
#include "korvet/native/NativePopups.h"

#include "engine/core/testing/FramePump.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "korvet/debugmenu/EditorUiDialog.h"
#include "korvet/native/NativeAlert.h"
#include "korvet/native/NativePopupsFactory.h"
#include "korvet/native/NativePopupsRoutes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace korvet;

// Records what the slot is asked to show.
class RecordingPopups : public INativePopups {
public:
    // Notices and questions share this record; for a notice the second label is empty and the
    // second action null.
    struct Call {
        std::string title, message, first, second;
        NativeAction firstAction, secondAction;
    };
    void Notify(const std::string& title, const std::string& message, const std::string& button,
                NativeAction onButton) override {
        calls.push_back({title, message, button, "", std::move(onButton), nullptr});
    }
    void Question(const std::string& title, const std::string& message, const std::string& buttonPreferred,
                  NativeAction onButtonPreferred, const std::string& buttonTwo, NativeAction onButtonTwo) override {
        calls.push_back({title, message, buttonPreferred, buttonTwo, std::move(onButtonPreferred), std::move(onButtonTwo)});
    }
    std::vector<Call> calls;
};

// Resets on both sides, so a test neither inherits state from whatever ran before it nor leaves
// any behind.
class NativeDialogs : public ::testing::Test {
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
        NativePopups::ResetForTests();
        // The presenters set by the tests capture local vectors by reference, so none may stay
        // installed once its test has ended.
        NativeAlertPlugin::SetPresenter(nullptr);
    }
    // Input is processed before drawing, so a press injected before this call is already known to
    // the dialog when the frame draws it.
    static void Frame() {
        engine::PointerInput::Instance().Process();
        engine::Graphics::Instance().RenderFrame();
    }
    RecordingPopups& InstallRecorder() {
        auto recorder = std::make_unique<RecordingPopups>();
        // The reference is taken before the recorder is moved into the slot. The slot owns it from
        // then on, so the reference holds only until the instance is replaced or reset.
        RecordingPopups& ref = *recorder;
        NativePopups::SetInstance(std::move(recorder));
        return ref;
    }
};

TEST_F(NativeDialogs, FactoryPicksTheRouteOfThePlatform) {
    struct Case {
        const char* name;
        NativePopupsPlatform platform;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*is)(INativePopups*);
    };
    const auto editor = [](INativePopups* p) { return dynamic_cast<NativePopupsEditor*>(p) != nullptr; };
    const auto android = [](INativePopups* p) { return dynamic_cast<NativePopupsAndroid*>(p) != nullptr; };
    const auto ios = [](INativePopups* p) { return dynamic_cast<NativePopupsIos*>(p) != nullptr; };
    const auto dummy = [](INativePopups* p) { return dynamic_cast<NativePopupsDummy*>(p) != nullptr; };
    // The flags stand for editor, Android, iPhone and desktop, in that order. The first case sets
    // two of them: the editor must win over its build target, or dialogs would go to an Android
    // facility that is not there.
    const Case cases[] = {
        {"editor with an Android target", {true, true, false, false}, editor},
        {"Android", {false, true, false, false}, android},
        {"iPhone", {false, false, true, false}, ios},
        {"desktop", {false, false, false, true}, editor},
        {"no dialog facility", {false, false, false, false}, dummy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto implementation = NativePopupsFactory::CreateImplementation(c.platform);
        EXPECT_TRUE(c.is(implementation.get()));
    }
    auto current = NativePopupsFactory::CreateImplementation();
    EXPECT_TRUE(editor(current.get())) << "this program runs on the desktop";
}

TEST_F(NativeDialogs, ShortNotifyShowsAnEmptyMessageAndAnOkButtonThatDoesNothing) {
    RecordingPopups& recorder = InstallRecorder();
    NativePopups::Notify("Saved");
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].title, "Saved");
    EXPECT_EQ(recorder.calls[0].message, "");
    EXPECT_EQ(recorder.calls[0].first, "OK");
    // An empty action cannot be called, so its presence is asserted before the press.
    ASSERT_TRUE(recorder.calls[0].firstAction);
    recorder.calls[0].firstAction();
    EXPECT_EQ(recorder.calls.size(), 1u) << "pressing OK shows nothing more";
}

TEST_F(NativeDialogs, MissingActionsBecomeTheSharedEmptyAction) {
    RecordingPopups& recorder = InstallRecorder();
    // The recorder stores what it is handed, so finding actions where null was passed shows that
    // NativePopups fills them in before any implementation sees them.
    NativePopups::Question("Restart?", "The game is lost", "Yes", nullptr, "No", nullptr);
    NativePopups::Notify("Title", "Text", "Close", nullptr);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_TRUE(recorder.calls[0].firstAction);
    EXPECT_TRUE(recorder.calls[0].secondAction);
    EXPECT_EQ(recorder.calls[0].second, "No");
    EXPECT_TRUE(recorder.calls[1].firstAction);
}

TEST_F(NativeDialogs, RequestsBeforeTheModuleRanAreShownOnceItHas) {
    int answered = 0;
    // No instance exists yet, so the request has to be kept together with its action until
    // InitializeModule installs an implementation and shows it.
    NativePopups::Notify("Early", "", "OK", [&] { ++answered; });
    EXPECT_EQ(NativePopups::Instance(), nullptr);
    NativePopups::InitializeModule();
    ASSERT_NE(NativePopups::Instance(), nullptr);
    EXPECT_TRUE(EditorUiDialog::Instance().IsShown());
    EXPECT_EQ(EditorUiDialog::Instance().Title, "Early");
    // Its answer still runs when the button is pressed.
    Frame();
    const auto& buttons = EditorUiDialog::Instance().LastButtons();
    ASSERT_EQ(buttons.size(), 1u);
    // The rectangles come from the frame just drawn. The centre is copied out, since buttons
    // refers to the dialog's own list and further frames draw the dialog again.
    const engine::Vector2 centre = buttons[0].screenRect.Center();
    engine::PointerInput::Instance().InjectDown(centre);
    engine::PointerInput::Instance().InjectUp(centre);
    // Down and up are both injected before this, and two frames are run so that the click is
    // complete and the dialog closed before the checks.
    Frame();
    Frame();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(EditorUiDialog::Instance().IsShown());
}

TEST_F(NativeDialogs, IosAddsTheSecondButtonFirstAndMarksThePreferredOne) {
    std::vector<NativeAlert> shown;
    NativeAlertPlugin::SetPresenter([&](const NativeAlert& alert) { shown.push_back(alert); });
    NativePopupsIos ios;
    int preferred = 0;
    // The preferred button is passed first but must come out at index 1, with Later at index 0.
    // Code that reads the alert should therefore go by the preferred mark, not by position.
    ios.Question("Rate us", "", "Rate", [&] { ++preferred; }, "Later", nullptr);
    ASSERT_EQ(shown.size(), 1u);
    const NativeAlert& alert = shown[0];
    EXPECT_EQ(alert.style, NativeAlert::Style::IosAlert);
    ASSERT_EQ(alert.buttons.size(), 2u);
    EXPECT_EQ(alert.buttons[0].label, "Later");
    EXPECT_FALSE(alert.buttons[0].preferred);
    EXPECT_TRUE(alert.buttons[0].action) << "a missing action becomes a no-op";
    EXPECT_EQ(alert.buttons[1].label, "Rate");
    EXPECT_TRUE(alert.buttons[1].preferred);
    // Runs the action through the alert to show that reordering the buttons did not swap their
    // actions.
    alert.buttons[1].action();
    EXPECT_EQ(preferred, 1);
}

TEST_F(NativeDialogs, AndroidHandsTheActionsOnAsTheyAre) {
    std::vector<NativeAlert> shown;
    NativeAlertPlugin::SetPresenter([&](const NativeAlert& alert) { shown.push_back(alert); });
    NativePopupsAndroid android;
    // Unlike the iOS route, this one keeps the order of the arguments and leaves a null action
    // null, so whoever presents the alert has to test an action before calling it.
    android.Question("Rate us", "Please", "Rate", [] {}, "Later", nullptr);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].buttons.size(), 2u);
    EXPECT_EQ(shown[0].buttons[0].role, NativeAlert::Role::Positive);
    EXPECT_EQ(shown[0].buttons[1].role, NativeAlert::Role::Negative);
    EXPECT_FALSE(shown[0].buttons[1].action) << "pressing it only closes the dialog";
    // With the presenter gone, Present reports by its result that nothing was shown, which lets a
    // caller notice it.
    NativeAlertPlugin::SetPresenter(nullptr);
    EXPECT_FALSE(NativeAlertPlugin::Present(shown[0])) << "no facility on the desktop";
}

TEST_F(NativeDialogs, OnTheDesktopAQuestionIsShownAndItsAnswerRuns) {
    NativePopups::InitializeModule();
    int kept = 0;
    int discarded = 0;
    NativePopups::Question("Keep the game?", "You can resume it later", "Keep", [&] { ++kept; }, "Discard",
                           [&] { ++discarded; });
    Frame();
    const auto& buttons = EditorUiDialog::Instance().LastButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // The desktop dialog puts the second button first and shows labels in capitals, so the
    // preferred answer is at index 1 and that is the one pressed below.
    EXPECT_EQ(buttons[0].label, "DISCARD");
    EXPECT_EQ(buttons[1].label, "KEEP");
    const engine::Vector2 centre = buttons[1].screenRect.Center();
    engine::PointerInput::Instance().InjectDown(centre);
    engine::PointerInput::Instance().InjectUp(centre);
    Frame();
    Frame();
    EXPECT_EQ(kept, 1);
    // Checking the other counter as well shows that a press runs one action only.
    EXPECT_EQ(discarded, 0);
    EXPECT_FALSE(EditorUiDialog::Instance().IsShown());
}

}  // namespace

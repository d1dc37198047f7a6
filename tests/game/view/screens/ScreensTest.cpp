/*
 * Tests the user agreement and splash screens, the delayed store button and the entry object on a
 * hand-driven frame pump. The fixture resets the global singletons before and after each test,
 * then creates the services the screens rely on and registers both scenes by number. Screen tests
 * load a scene, take its view, and call Initialize or run a frame before checking the result.
 * Button presses are simulated by invoking onClick directly.
 */
#include "game/view/screens/ActivateButtonWhenResourcesAreReady.h"
#include "game/view/screens/GameScenes.h"
#include "game/view/screens/Main.h"
#include "game/view/screens/SplashScreenView.h"
#include "game/view/screens/UserAgreementScreenView.h"

#include "game/logic/ports/IUserAgreementScreen.h"
#include "game/view/orientation/OrientationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/localization/Localization.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        pump.emplace();
        // Fixed before localization is initialized below, so the texts do not depend on the
        // language of the machine running the tests.
        engine::Application::SetSystemLanguageForTests(engine::SystemLanguage::English);
        engine::GameObject& library = engine::GameObject::Create("Korvet");
        library.AddComponent<korvet::AppDeclinationManager>();
        // The tests load scenes after this, and the declination manager must survive those loads
        // to be read afterwards.
        engine::DontDestroyOnLoad(&library);
        korvet::Localization::CreateInstance()->InitializeByDefault();
        engine::SceneManager::Register(1, "UserAgreement", BuildUserAgreementScene);
        engine::SceneManager::Register(2, "Splash", BuildSplashScene);
    }
    void TearDown() override
    {
        // The event and the share hook are reached through static functions, so they can outlive a
        // test whose lambdas captured its locals by reference. Both are emptied before those
        // lambdas could be called again.
        UserAgreementScreenView::StaticClickAcceptEvent().Clear();
        UserAgreementScreenView::ShareMessage() = [](const std::string&) {};
        pump.reset();
        Reset();
    }
    static void Reset()
    {
        OrientationManager::ResetForTests();
        engine::testing::ResetEngine();
        engine::Screen::ResetForTests();
        korvet::Localization::ResetForTests();
        UserAgreementScreenView::ResetForTests();
        korvet::ServiceLocator<IUserAgreementScreen>::ResetForTests();
    }
    // The view is available as soon as LoadScene returns, with no frame run. Initialize is left to
    // the caller, so a test can first add a listener or take a part away.
    UserAgreementScreenView& LoadAgreement()
    {
        engine::SceneManager::LoadScene(1);
        UserAgreementScreenView* view = UserAgreementScreenView::Instance();
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // Optional so that its lifetime is set by hand: created after the reset in SetUp and dropped
    // before the one in TearDown.
    std::optional<engine::testing::FramePump> pump;
};

TEST_F(Screens, BothScreensFollowTheOrientationOfTheDeviceClass)
{
    struct Case {
        engine::DeviceClass device;
        float match;
        const char* picture;
    };
    const Case cases[] = {
        {engine::DeviceClass::Tablet, 1.0f, "Splash/splash_landscape"},
        {engine::DeviceClass::Phone, 0.0f, "Splash/splash_portrait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Clears the orientation left by the previous case, so the phone is not judged by what was
        // set up for the tablet.
        OrientationManager::ResetForTests();
        engine::Screen::SetDeviceClass(c.device);
        UserAgreementScreenView& agreement = LoadAgreement();
        agreement.Initialize();
        EXPECT_FLOAT_EQ(agreement.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match);

        engine::SceneManager::LoadScene(2);
        SplashScreenView* splash = engine::FindObjectOfType<SplashScreenView>();
        ASSERT_NE(splash, nullptr);
        // The agreement was set up by calling Initialize, but the splash screen gets a frame to
        // put up its picture.
        pump->Run(1);
        ASSERT_NE(splash->splashScreenImage, nullptr);
        const engine::Sprite& shown = splash->splashScreenImage->sprite;
        ASSERT_TRUE(shown.IsValid());
        EXPECT_EQ(shown.texture, engine::TextureCache::Instance().GetSprite(c.picture).texture);
    }
}

TEST_F(Screens, TheAgreementAnnouncesTheTermsWithTheAppsNameAndLinksAndReportsAccept)
{
    UserAgreementScreenView& view = LoadAgreement();
    EXPECT_EQ(korvet::ServiceLocator<IUserAgreementScreen>::Instance(), &view);
    int accepted = 0;
    view.ClickAcceptEvent().Add([&] { ++accepted; });
    view.Initialize();
    view.Initialize(); // binding twice still reports once per press
    const korvet::AppDeclination& android = *korvet::AppDeclinationManager::Instance()->Android;
    ASSERT_NE(view.Content, nullptr);
    EXPECT_NE(view.Content->text.find(android.AppName), std::string::npos);
    // Matching the whole tag, with its closing quote and bracket, rejects a longer address that
    // merely begins with the expected one.
    EXPECT_NE(view.Content->text.find("<link=\"" + android.UserAgreementLink + "\">"), std::string::npos);
    EXPECT_NE(view.Content->text.find("<link=\"" + android.PrivacyAndPolicyLink + "\">"), std::string::npos);
    ASSERT_NE(view.m_ButtonAccept, nullptr);
    view.m_ButtonAccept->onClick.Invoke();
    EXPECT_EQ(accepted, 1);
}

TEST_F(Screens, AnAgreementWithoutContentStillAccepts)
{
    UserAgreementScreenView& view = LoadAgreement();
    // With no text to fill in, Initialize must still bind the accept button.
    view.Content = nullptr;
    int accepted = 0;
    view.ClickAcceptEvent().Add([&] { ++accepted; });
    view.Initialize();
    view.m_ButtonAccept->onClick.Invoke();
    EXPECT_EQ(accepted, 1);
    view.ClickAcceptEvent().Clear();
    view.m_ButtonAccept->onClick.Invoke(); // nobody listens: nothing happens
}

TEST_F(Screens, EveryTenthSupportGestureSharesTheToken)
{
    UserAgreementScreenView& view = LoadAgreement();
    std::vector<std::string> shared;
    UserAgreementScreenView::ShareMessage() = [&](const std::string& message) { shared.push_back(message); };
    // Calls 1 to 9 share nothing and call 10 shares once. The later loop makes calls 11 to 20, of
    // which one more shares, giving two messages in all.
    for (int i = 0; i < 9; ++i) view.LogFirebaseId();
    EXPECT_TRUE(shared.empty());
    view.LogFirebaseId();
    EXPECT_EQ(shared, std::vector<std::string>{"fUID_Token Failed"});
    for (int i = 0; i < 10; ++i) view.LogFirebaseId();
    EXPECT_EQ(shared.size(), 2u);
}

TEST_F(Screens, TheMiniStoreButtonIsInertForItsFirstFrameOnly)
{
    engine::GameObject& object = engine::GameObject::Create("Store");
    engine::Button& button = object.AddComponent<engine::Button>();
    object.AddComponent<ActivateButtonWhenResourcesAreReady>().MiniStoreButton = &button;
    bool inertDuringFrame = false;
    // The button is usable again by the time Run returns, so its inert state has to be sampled
    // from inside the frame. A local class cannot use the test's local variables, hence the
    // pointers, which are set before the frame runs.
    struct Probe : engine::Component {
        engine::Button* button = nullptr;
        bool* inert = nullptr;
        void LateUpdate() override { *inert = !button->Interactable(); }
    };
    Probe& probe = object.AddComponent<Probe>();
    probe.button = &button;
    probe.inert = &inertDuringFrame;
    pump->Run(1);
    EXPECT_TRUE(inertDuringFrame);
    EXPECT_TRUE(button.Interactable());
}

TEST_F(Screens, TheEntryObjectFixesFrameRateAndOrientation)
{
    // Starting from 30 shows that the 60 checked below was set by the entry object and was not
    // already there.
    engine::Application::SetTargetFrameRate(30);
    engine::Screen::SetDeviceClass(engine::DeviceClass::Phone);
    engine::GameObject::Create("Main").AddComponent<Main>();
    pump->Run(1);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
}

} // namespace
} // namespace solitaire

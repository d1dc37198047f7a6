// The privacy screen of the real program for a US player (the California button) and a European
// one (withdrawal), in both orientations and in German and Japanese.

#include "tests/e2e/PlaySession.h"

#include "engine/core/Application.h"
#include "engine/core/SystemLanguage.h"
#include "game/logic/flow/PopupType.h"
#include "game/view/popups/CaliforniaPopups.h"
#include "game/view/ui/UIManager.h"
#include "engine/ui/Button.h"
#include "korvet/native/Native.h"

#include <gtest/gtest.h>

namespace solitaire::e2e {
namespace {

// One player and display. The country is both the setting given to the program and the source of
// the expected result: "US" expects the California button, any other code expects it hidden.
struct PrivacyScreen {
    const char* name;
    bool portrait;
    engine::SystemLanguage language;
    const char* country;
};

class PrivacyScreenTest : public ::testing::TestWithParam<PrivacyScreen> {};

TEST_P(PrivacyScreenTest, ShowsTheButtonsOfTheRegion)
{
    const PrivacyScreen screen = GetParam();
    // Language and country are set before the session is created, so the screen is built for this
    // player from the start.
    engine::Application::SetSystemLanguageForTests(screen.language);
    korvet::Native::SetCountryCodeSetting(std::string(screen.country));
    PlaySession play(std::string("privacy_") + screen.name, {screen.portrait});
    auto californiaShown = std::make_shared<bool>(false);
    play.Settle();
    // The step's result is whatever DisplayPopup returns, so a refused popup fails here and not
    // later at the look.
    play.Then("open the privacy screen", [] { return PlaySession::Screens()->DisplayPopup(PopupType::PRIVACY, false); }, 1);
    play.Frames(30);
    play.Shot("privacy.png");
    play.Then("look", [californiaShown] {
        // The cast gives null when no popup or a different one is on top, and the step then fails.
        // A popup without the button counts as not showing it.
        auto* popup = dynamic_cast<CCPAPanelControllerAlternative*>(PlaySession::Screens()->TopPopup());
        *californiaShown = popup && popup->CaliforniaUser && popup->CaliforniaUser->GetGameObject().ActiveSelf();
        return popup != nullptr;
    }, 1);
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Finished()) << play.Failure();
    // Checks both directions: for "FR" a visible button is a failure too.
    EXPECT_EQ(*californiaShown, std::string(screen.country) == "US");
}

INSTANTIATE_TEST_SUITE_P(Screens, PrivacyScreenTest,
                         ::testing::Values(PrivacyScreen{"us_landscape_de", false, engine::SystemLanguage::German, "US"},
                                           PrivacyScreen{"eu_portrait_ja", true, engine::SystemLanguage::Japanese, "FR"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire::e2e

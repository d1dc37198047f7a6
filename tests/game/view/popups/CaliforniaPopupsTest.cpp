/*
 * Walks the privacy popups through the real popup manager and consent manager: the first page, the
 * zip-code check and the sale-of-data switch. A test picks a country and a consent state, opens
 * the privacy popup and clicks its way on, letting animations finish after each click. The popups
 * share no state in the test beyond the stack and the consent manager, so results are read from
 * those two. Native yes/no questions are recorded instead of shown, and the test answers them by
 * calling the stored actions.
 */
#include "game/view/popups/CaliforniaPopups.h"

#include "PopupScene.h"

#include "game/logic/settings/SettingsController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/INativePopups.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/platform/AnalyticsCollection.h"

#include "ResourceRoots.h"

#include <gtest/gtest.h>

namespace solitaire::testing {
namespace {

// Stands in for the platform's dialogs. A question does not block or answer itself: its texts and
// both actions are kept, and the test decides which one runs.
class QuestionsAsked : public korvet::INativePopups {
public:
    struct Asked {
        std::string title, message, preferred, second;
        korvet::NativeAction onPreferred, onSecond;
    };
    void Notify(const std::string&, const std::string&, const std::string&, korvet::NativeAction) override {}
    void Question(const std::string& title, const std::string& message, const std::string& preferred,
                  korvet::NativeAction onPreferred, const std::string& second, korvet::NativeAction onSecond) override
    {
        questions.push_back({title, message, preferred, second, std::move(onPreferred), std::move(onSecond)});
    }
    std::vector<Asked> questions;
};

// An unset button counts as not shown, the same as an inactive one, so the checks need no separate
// null test.
bool Shown(const engine::Handle<engine::Button>& button) { return button && button->GetGameObject().ActiveSelf(); }

class CaliforniaViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built here and not as a plain member, so that TearDown can destroy it before the popup
        // world is reset.
        scene = std::make_unique<PopupScene>();
        engine::Resources::SetRoots({KV_SOURCE_RESOURCES_DIR});
        korvet::ConsentUtilities::ResetForTests();
        // One slot per popup type, filled by the type's number. The three templates are the game's
        // own builders, not reduced copies.
        std::vector<std::string> list(static_cast<std::size_t>(PopupType::COUNT));
        engine::Prefabs::Register("Popups/Test/Privacy", CCPAPanelControllerAlternative::BuildTemplate);
        engine::Prefabs::Register("Popups/Test/California", CCPAZipViewController::BuildTemplate);
        engine::Prefabs::Register("Popups/Test/SellData", CCPASellDataViewController::BuildTemplate);
        list[static_cast<std::size_t>(PopupType::PRIVACY)] = "Popups/Test/Privacy";
        list[static_cast<std::size_t>(PopupType::CALIFORNIA)] = "Popups/Test/California";
        list[static_cast<std::size_t>(PopupType::ALLOW_SEND_DATA)] = "Popups/Test/SellData";
        PopupTemplateProvider::SetProviders(PopupTemplateProvider(list), PopupTemplateProvider(list));
        korvet::ServiceLocator<korvet::INativePopups>::SetInstance(&native);
    }
    void TearDown() override
    {
        // The locator holds a pointer to the fixture's member, so it is cleared before the fixture
        // goes away.
        korvet::ServiceLocator<korvet::INativePopups>::SetInstance(nullptr);
        // The country override and the consent are static and would otherwise decide the region
        // for the next test.
        korvet::Native::SetCountryCodeSetting(std::nullopt);
        korvet::ConsentUtilities::ResetForTests();
        scene.reset();
        ResetPopupWorld();
    }
    // Puts the consent manager into a known state. The terms are accepted either way, so the two
    // variants differ only in the consent itself.
    korvet::ConsentManager& Consent(const std::string& country, bool consentGiven)
    {
        // The country is set before Initialize, so the manager starts up with the region the test
        // wants.
        korvet::Native::SetCountryCodeSetting(country);
        // Cases in one test share the instance; it is created for the first of them and
        // initialized again for the others.
        korvet::ConsentManager* consent = korvet::ConsentManager::Instance();
        if (!consent) consent = korvet::ConsentManager::CreateInstance();
        consent->Initialize();
        consent->AcceptTerms(false);
        if (consentGiven) {
            consent->GiveConsent();
        } else {
            consent->RemoveConsent(false);
        }
        return *consent;
    }
    // Opens the privacy popup and returns it settled. A gtest ASSERT returns from its function
    // without a value, so helpers that return a reference use EXPECT instead.
    CCPAPanelControllerAlternative& Privacy()
    {
        EXPECT_TRUE(scene->manager->DisplayPopup(PopupType::PRIVACY, false));
        scene->Settle();
        auto* popup = dynamic_cast<CCPAPanelControllerAlternative*>(scene->manager->TopPopup());
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    template <class T> T* Top() { return dynamic_cast<T*>(scene->manager->TopPopup()); }
    // Settles after the click, so a popup it opened is ready and one it closed is gone before the
    // caller looks at the stack.
    void Click(const engine::Handle<engine::Button>& button)
    {
        ASSERT_TRUE(button);
        button->onClick.Invoke();
        scene->Settle();
    }
    // The privacy popup, then the zip-code popup with a California code, then the sale-of-data popup.
    CCPASellDataViewController& SellData()
    {
        Consent("US", true);
        CCPAPanelControllerAlternative& privacy = Privacy();
        Click(privacy.CaliforniaUser);
        auto* zip = Top<CCPAZipViewController>();
        EXPECT_NE(zip, nullptr);
        zip->ZipCode->SetText("90210");
        Click(zip->ValidateZipCode);
        auto* sell = Top<CCPASellDataViewController>();
        EXPECT_NE(sell, nullptr);
        return *sell;
    }

    std::unique_ptr<PopupScene> scene;
    QuestionsAsked native;
};

TEST_F(CaliforniaViews, TheFirstPageFollowsTheRegionAndTheConsent)
{
    struct Case {
        const char* name;
        const char* country;
        bool consent;
        bool euText, withdraw, dontShare, california, switchRow;
    };
    // The US rows show that consent decides between the California button and the switch row:
    // exactly one of them is visible. Outside the US neither is.
    const Case cases[] = {
        {"European", "FR", true, true, true, false, false, false},
        {"US with consent", "US", true, false, false, true, true, false},
        {"US without consent", "US", false, false, false, true, false, true},
        {"elsewhere", "JP", true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Consent(c.country, c.consent);
        CCPAPanelControllerAlternative& popup = Privacy();
        EXPECT_EQ(popup.ConsentTextEU->GetGameObject().ActiveSelf(), c.euText);
        EXPECT_EQ(popup.DividersForEUText[0]->ActiveSelf(), c.euText);
        // Hidden in all four cases, including those outside Europe.
        EXPECT_FALSE(popup.ConsentTextNonEU->GetGameObject().ActiveSelf());
        EXPECT_EQ(Shown(popup.WithdrawConsent), c.withdraw);
        EXPECT_EQ(Shown(popup.DontShareData), c.dontShare);
        EXPECT_EQ(Shown(popup.CaliforniaUser), c.california);
        EXPECT_EQ(popup.DontSellMyDataFirstPage.Row()->ActiveSelf(), c.switchRow);
        if (c.switchRow) {
            // The switch says "do not sell", so it reads ON when consent is missing.
            EXPECT_EQ(popup.DontSellMyDataFirstPage.label->text, "ON");
        }
        // The popup has to close before the next case, which opens a fresh one for its own country
        // and consent.
        popup.OnBackButtonPressed();
        scene->Settle();
        EXPECT_EQ(scene->manager->PopupCount(), 0);
    }
}

TEST_F(CaliforniaViews, ABadZipCodeWarnsUntilTheTextChanges)
{
    Consent("US", true);
    Click(Privacy().CaliforniaUser);
    auto* zip = Top<CCPAZipViewController>();
    ASSERT_NE(zip, nullptr);
    EXPECT_FALSE(zip->ValidationFailShown());
    // Five digits like a California code, but from New York, so it is the region that is refused
    // and not the length.
    zip->ZipCode->SetText("10001");
    Click(zip->ValidateZipCode);
    EXPECT_TRUE(zip->ValidationFailShown());
    EXPECT_EQ(Top<CCPAZipViewController>(), zip) << "nothing opened";
    // The new text is no valid code either. The warning goes because the text changed, without
    // another press of the validate button.
    zip->ZipCode->SetText("1000");
    EXPECT_FALSE(zip->ValidationFailShown());
}

TEST_F(CaliforniaViews, SwitchedOnThenBackClosesBothAndShowsTheSwitch)
{
    CCPASellDataViewController& sell = SellData();
    // Consent was given on the way here, so the switch starts at OFF.
    EXPECT_EQ(sell.DontSellMyData.label->text, "OFF");
    Click(sell.ToggleButton);
    // Switching on takes the consent back at once, before the popup is left.
    EXPECT_FALSE(korvet::ConsentManager::Instance()->IsConsentGiven());
    // With the consent withdrawn the zip-code step has nothing more to offer, so one back press
    // leads straight to the first page.
    Click(sell.BackButton);
    auto* privacy = Top<CCPAPanelControllerAlternative>();
    ASSERT_NE(privacy, nullptr) << "both follow-ups closed";
    EXPECT_EQ(scene->manager->PopupCount(), 1);
    // The page that was open all along must have been refreshed: it was built with the California
    // button and now shows the switch row.
    EXPECT_FALSE(Shown(privacy->CaliforniaUser));
    EXPECT_TRUE(privacy->DontSellMyDataFirstPage.Row()->ActiveSelf());
}

TEST_F(CaliforniaViews, SwitchedOnAndOffAgainBackClosesOnlyTheSaleOfDataPopup)
{
    CCPASellDataViewController& sell = SellData();
    Click(sell.ToggleButton);
    // The second click restores the consent. Back then behaves as if nothing had been switched and
    // returns to the zip-code popup.
    Click(sell.ToggleButton);
    EXPECT_TRUE(korvet::ConsentManager::Instance()->IsConsentGiven());
    Click(sell.BackButton);
    EXPECT_NE(Top<CCPAZipViewController>(), nullptr);
    EXPECT_EQ(scene->manager->PopupCount(), 2);
}

// Withdrawing takes a click and then a "yes". Both routes are tried: the withdraw button in Europe
// and the stop-sharing button elsewhere.
TEST_F(CaliforniaViews, OnlyAConfirmedWithdrawalEndsTheLicence)
{
    int withdrawn = 0;
    // The event is static and the handler captures a local by reference, so it must be removed
    // before the test returns.
    const engine::EventToken token = SettingsController::WithdrawConsentClickedEvent().Add([&] { ++withdrawn; });
    // Collection starts enabled, so that the confirmed withdrawal has something visible to turn
    // off.
    sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);
    for (const char* country : {"FR", "JP"}) {
        SCOPED_TRACE(country);
        // Drops the previous country's question, so the size check and index 0 below refer to this
        // one.
        native.questions.clear();
        Consent(country, true);
        CCPAPanelControllerAlternative& popup = Privacy();
        Click(std::string(country) == "FR" ? popup.WithdrawConsent : popup.DontShareData);
        ASSERT_EQ(native.questions.size(), 1u);
        const auto& q = native.questions[0];
        EXPECT_EQ(q.title, std::string(country) == "FR" ? "Withdraw Consent?" : "Stop Sharing Data?");
        // The harmless answer is the preferred one, and confirming takes the second button.
        EXPECT_EQ(q.preferred, "no");
        EXPECT_EQ(q.second, "yes");
        const int before = withdrawn;
        // The "no" action may be empty, in which case there is nothing to run and the checks still
        // hold.
        if (q.onPreferred) q.onPreferred();
        EXPECT_EQ(withdrawn, before) << "no does nothing";
        EXPECT_TRUE(sdk::AnalyticsCollection::IsEnabled());
        q.onSecond();
        EXPECT_EQ(withdrawn, before + 1);
        EXPECT_FALSE(sdk::AnalyticsCollection::IsEnabled());
        // Turned on again, or the next country's check after "no" would find it already off.
        sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);
        popup.OnBackButtonPressed();
        scene->Settle();
    }
    SettingsController::WithdrawConsentClickedEvent().Remove(token);
}

} // namespace
} // namespace solitaire::testing

/*
 * The privacy panel is built from its real template and driven through its buttons, as a player
 * would use it. The country set before the consent manager starts decides which buttons and texts
 * appear. The US test then walks from the zip code check to the confirmation and the exit, while
 * the European one checks the first screen alone.
 */
#include "korvet/privacy/CCPAPanelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "tests/korvet/support/LibraryTest.h"

#include "ResourceRoots.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

class CCPAPanelTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        engine::Resources::SetRoots({KV_SOURCE_RESOURCES_DIR});
        ConsentUtilities::ResetForTests();
        CCPAPanelController::RegisterTemplate();
    }
    void TearDown() override
    {
        // The country setting lives outside the fixture, so it is cleared here or it would leak
        // into the next test.
        Native::SetCountryCodeSetting(std::nullopt);
        ConsentUtilities::ResetForTests();
        LibraryTest::TearDown();
    }
    CCPAPanelController& Panel(const std::string& country)
    {
        // The country must be set before Initialize, because the manager picks its consent law
        // there.
        Native::SetCountryCodeSetting(country);
        ConsentManager* consent = ConsentManager::CreateInstance();
        consent->Initialize();
        engine::GameObject* root = engine::Prefabs::Instantiate(CCPAPanelController::TemplateName);
        // An ASSERT macro returns without a value, so it cannot be used in a function that returns
        // a reference.
        EXPECT_NE(root, nullptr);
        RunFrames(1);
        return *root->GetComponent<CCPAPanelController>();
    }
    static bool Shown(const engine::Handle<engine::Button>& b) { return b->GetGameObject().ActiveSelf(); }
};

TEST_F(CCPAPanelTest, AUsPlayerGetsTheCaliforniaPathAndTheSaleOfDataConfirmation)
{
    CCPAPanelController& panel = Panel("US");
    EXPECT_FALSE(panel.isEuropean);
    EXPECT_TRUE(Shown(panel.CaliforniaUser));
    EXPECT_TRUE(Shown(panel.DontShareData));
    EXPECT_FALSE(Shown(panel.WithdrawConsent));
    EXPECT_TRUE(panel.InitialPanel->ActiveSelf());
    EXPECT_FALSE(panel.EnterZipCodePanel->ActiveSelf());

    // 10001 is a New York zip code and is refused, while 90210 lies in California and opens the
    // confirmation panel.
    panel.ZipCode->SetText("10001");
    panel.ValidateZipCode->onClick.Invoke();
    EXPECT_TRUE(panel.ValidationFailMessage->GetGameObject().ActiveSelf());
    panel.ZipCode->SetText("9021");
    EXPECT_FALSE(panel.ValidationFailMessage->GetGameObject().ActiveSelf()) << "typing hides the message";
    panel.ZipCode->SetText("90210");
    panel.ValidateZipCode->onClick.Invoke();
    EXPECT_TRUE(panel.DisableDataSellPanel->ActiveSelf());

    // Consent is removed first, so that finding it given afterwards can only be the work of the
    // confirm button.
    ConsentManager::Instance()->RemoveConsent(false);
    panel.DontSellMyData->SetIsOnWithoutNotify(false);
    panel.OnConfirm->onClick.Invoke();
    EXPECT_TRUE(ConsentManager::Instance()->IsConsentGiven()) << "confirmed with the switch off: consent given";
    EXPECT_TRUE(panel.InitialPanel->ActiveSelf());
    EXPECT_FALSE(panel.DisableDataSellPanel->ActiveSelf());

    // The root is fetched before the exit click; the click only marks it for destruction, so it
    // can still be asked about that.
    engine::GameObject& root = panel.GetGameObject();
    panel.OnExit->onClick.Invoke();
    EXPECT_TRUE(root.IsPendingDestroy());
}

TEST_F(CCPAPanelTest, AEuropeanPlayerGetsTheConsentTextAndWithdrawal)
{
    CCPAPanelController& panel = Panel("DE");
    EXPECT_TRUE(panel.isEuropean);
    EXPECT_TRUE(panel.ConsentTextEU->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown(panel.WithdrawConsent));
    EXPECT_FALSE(Shown(panel.DontShareData));
    EXPECT_FALSE(Shown(panel.CaliforniaUser));
}

} // namespace
} // namespace korvet

/*
 * Terms and consent are checked under the GDPR, CCPA and default rules, which the country setting
 * selects at Initialize. The fixture records the manager's events as text, so the tests can
 * compare their order as well as the resulting state. A table of start cases covers stored records
 * and a change of country, and the later tests give, withdraw and repeat consent. Terms and
 * consent are stored as separate records, and that is why one can change without the other.
 */
#include "korvet/privacy/ConsentManager.h"

#include "engine/core/PreferenceStore.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "tests/korvet/support/LibraryTest.h"

using korvet::ConsentData;
using korvet::ConsentManager;
using korvet::ConsentType;
using korvet::Native;

namespace {

// A consent module over an in-memory store, with its events recorded in order.
class ConsentManagerTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        korvet::ConsentUtilities::ResetForTests();
    }
    void TearDown() override
    {
        // The country setting outlives the manager, so a test that left it set would choose the
        // law for the next one.
        Native::SetCountryCodeSetting(std::nullopt);
        korvet::ConsentUtilities::ResetForTests();
        LibraryTest::TearDown();
    }

    // Subscribes before Initialize has run, because a first start can raise events from within it.
    // Tests that look at the state before the start use this directly.
    ConsentManager& Create(const std::string& country)
    {
        Native::SetCountryCodeSetting(country);
        ConsentManager* manager = ConsentManager::CreateInstance();
        manager->OnTermsAccepted.Add([this] { events.push_back("TermsAccepted"); });
        manager->OnTermsDeclined.Add([this] { events.push_back("TermsDeclined"); });
        manager->OnConsentGiven.Add([this](ConsentType t) { events.push_back(std::string("ConsentGiven:") + korvet::ToString(t)); });
        manager->OnConsentWithdrawn.Add([this](ConsentType t) { events.push_back(std::string("ConsentWithdrawn:") + korvet::ToString(t)); });
        return *manager;
    }
    ConsentManager& Start(const std::string& country)
    {
        ConsentManager& manager = Create(country);
        manager.Initialize();
        return manager;
    }
    // The terms have one record shared by all laws, written through DataCache; consent has a
    // record for each law, written through DataCacheLite. Both use ConsentData, and its flag means
    // accepted terms in the one and given consent in the other.
    static void StoreTerms(bool accepted)
    {
        ConsentData data;
        data.ConsentGiven = accepted;
        korvet::DataCache::SaveData(ConsentManager::DataPrefsKey, data, true);
    }
    static void StoreConsent(const std::string& key, bool given)
    {
        ConsentData data;
        data.ConsentGiven = given;
        korvet::DataCacheLite::SaveData(key, data);
    }

    std::vector<std::string> events;
};

// The law's own record key for a country.
std::string KeyFor(const std::string& country)
{
    // Countries not named here fall to "gdpr", and so does an empty country, in line with the
    // provider expected for an unknown one.
    if (country == "US") return "ccpa";
    if (country == "JP") return "DefaultConsentProvider";
    return "gdpr";
}

} // namespace

// One start of the app: what is stored beforehand, then the state and events expected after
// Initialize. The name becomes part of the test name, so it may hold only letters, digits and
// underscores.
struct StartCase {
    const char* name;
    const char* country;
    int storedTerms;            // -1 none, 0 declined, 1 accepted
    int storedOwnConsent;       // the current law's record: -1 none, 0 withdrawn, 1 given
    const char* otherKey;       // another law's record, from an earlier run in another country
    int storedOtherConsent;
    const char* provider;
    bool termsAccepted;
    bool consentGiven;
    std::vector<std::string> events;
};

class ConsentStart : public ConsentManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ConsentStart, LawStoredStateAndTheEventsOfInitialize)
{
    const StartCase& c = GetParam();
    // Everything is stored before the manager exists. A value of -1 writes no record at all, which
    // is different from a stored refusal.
    if (c.storedTerms >= 0) StoreTerms(c.storedTerms == 1);
    if (c.storedOwnConsent >= 0) StoreConsent(KeyFor(c.country), c.storedOwnConsent == 1);
    if (c.otherKey) StoreConsent(c.otherKey, c.storedOtherConsent == 1);

    ConsentManager& manager = Start(c.country);
    EXPECT_EQ(manager.CurrentConsentProviderName(), c.provider);
    EXPECT_EQ(manager.AreTermsAccepted(), c.termsAccepted);
    EXPECT_EQ(manager.IsConsentGiven(), c.consentGiven);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(manager.Status(), korvet::ModuleStatus::Ready);
}

// A first start accepts terms and gives consent by itself under CCPA and the default rules, but
// waits for the player under GDPR. Records of the current law load without events. After a change
// of country the terms carry over. Consent is then given anew in the US and Japan with an event,
// but not in France, and a withdrawal under the earlier law still holds: terms 1 with "ccpa" 0
// leaves Japan without consent.
INSTANTIATE_TEST_SUITE_P(
    CountriesAndStoredState, ConsentStart,
    ::testing::Values(
        StartCase{"FirstStartUS", "US", -1, -1, nullptr, 0, "CcpaConsentProvider", true, true, {"TermsAccepted", "ConsentGiven:Ccpa"}},
        StartCase{"FirstStartFrance", "FR", -1, -1, nullptr, 0, "GdprConsentProvider", false, false, {}},
        StartCase{"FirstStartJapan", "JP", -1, -1, nullptr, 0, "DefaultConsentProvider", true, true,
                  {"TermsAccepted", "ConsentGiven:Undefined"}},
        StartCase{"FirstStartUnknownCountry", "", -1, -1, nullptr, 0, "GdprConsentProvider", false, false, {}},
        StartCase{"AcceptedUS", "US", 1, 1, nullptr, 0, "CcpaConsentProvider", true, true, {}},
        StartCase{"AcceptedFrance", "FR", 1, 1, nullptr, 0, "GdprConsentProvider", true, true, {}},
        StartCase{"WithdrawnUS", "US", 0, 0, nullptr, 0, "CcpaConsentProvider", false, false, {}},
        StartCase{"WithdrawnFrance", "FR", 0, 0, nullptr, 0, "GdprConsentProvider", false, false, {}},
        StartCase{"CountryChangedToUS", "US", 1, -1, "gdpr", 1, "CcpaConsentProvider", true, true, {"ConsentGiven:Ccpa"}},
        StartCase{"CountryChangedToFrance", "FR", 1, -1, "ccpa", 1, "GdprConsentProvider", true, false, {}},
        StartCase{"CountryChangedToJapan", "JP", 1, -1, "ccpa", 1, "DefaultConsentProvider", true, true,
                  {"ConsentGiven:Undefined"}},
        StartCase{"WithdrawnInFranceThenUS", "US", 0, -1, "gdpr", 0, "CcpaConsentProvider", false, false, {}},
        StartCase{"WithdrawnInUSThenJapan", "JP", 1, -1, "ccpa", 0, "DefaultConsentProvider", true, false, {}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(ConsentManagerTest, EuropeanChainsRunOnceEachInOrder)
{
    ConsentManager& manager = Start("FR");
    manager.AcceptTerms();
    // Accepting the terms gives consent first and reports the terms last, so a handler of
    // TermsAccepted already finds the consent settled.
    EXPECT_EQ(events, (std::vector<std::string>{"ConsentGiven:Gdpr", "TermsAccepted"}));
    events.clear();
    manager.RemoveConsent();
    // Under GDPR, terms and consent fall together whichever is withdrawn first; the order of the
    // events shows which call began it. Each event comes once, so the two calls do not keep
    // triggering each other.
    EXPECT_EQ(events, (std::vector<std::string>{"ConsentWithdrawn:Gdpr", "TermsDeclined"}));
    EXPECT_FALSE(manager.AreTermsAccepted());
    manager.AcceptTerms();
    events.clear();
    manager.DeclineTerms();
    EXPECT_EQ(events, (std::vector<std::string>{"TermsDeclined", "ConsentWithdrawn:Gdpr"}));
    EXPECT_FALSE(manager.IsConsentGiven());
}

TEST_F(ConsentManagerTest, WithdrawingOutsideEuropeRemovesTheConsentToo)
{
    for (const char* country : {"US", "JP"}) {
        SCOPED_TRACE(country);
        // Both countries share one fixture, so the stored records and the manager of the first
        // pass must go before the second begins.
        korvet::testing::ResetLibraryState();
        korvet::ConsentUtilities::ResetForTests();
        events.clear();
        ConsentManager& manager = Start(country);
        ASSERT_TRUE(manager.IsConsentGiven());
        events.clear();
        manager.DeclineTerms();   // the settings' withdrawal
        EXPECT_FALSE(manager.AreTermsAccepted());
        EXPECT_FALSE(manager.IsConsentGiven());
        ASSERT_EQ(events.size(), 2u);
        // Only the first event is compared, since the second names the law and so differs between
        // the two countries.
        EXPECT_EQ(events[0], "TermsDeclined");

        // On a first start these laws give consent by themselves. A stored withdrawal must
        // therefore count as an answer, or each new start would undo it.
        ConsentManager::Instance()->Initialize();   // the next run: nothing comes back by itself
        EXPECT_FALSE(manager.IsConsentGiven());
        EXPECT_FALSE(manager.AreTermsAccepted());
    }
}

TEST_F(ConsentManagerTest, RemovingConsentInTheUsKeepsTheTerms)
{
    ConsentManager& manager = Start("US");
    manager.RemoveConsent();
    // Under GDPR the same call would also decline the terms.
    EXPECT_TRUE(manager.AreTermsAccepted());
    EXPECT_FALSE(manager.IsConsentGiven());
}

TEST_F(ConsentManagerTest, GivingTwiceWritesOnceButRaisesTwiceAndNothingBeforeInitialize)
{
    ConsentManager& manager = Create("FR");
    EXPECT_FALSE(manager.IsConsentGiven());
    EXPECT_FALSE(manager.CurrentConsentProviderName().has_value());
    // Before Initialize no law is chosen, so the call has no effect and raises no event.
    manager.GiveConsent();
    EXPECT_TRUE(events.empty());

    manager.Initialize();
    manager.GiveConsent();
    const std::string stored = engine::PreferenceStore::Instance().GetString("gdpr");
    EXPECT_FALSE(stored.empty());
    // A second write would put the record back over this marker.
    engine::PreferenceStore::Instance().SetString("gdpr", "not written again");
    // Consent is already given, so the record is left alone, but subscribers are still told a
    // second time.
    manager.GiveConsent();
    EXPECT_EQ(events, (std::vector<std::string>{"ConsentGiven:Gdpr", "ConsentGiven:Gdpr"}));
    EXPECT_EQ(engine::PreferenceStore::Instance().GetString("gdpr"), "not written again");
    // The real record is put back because the next Initialize reads it again.
    engine::PreferenceStore::Instance().SetString("gdpr", stored);
    EXPECT_TRUE(ConsentManager::IsDataInitialized() == false);   // terms not yet stored under GDPR

    manager.Initialize();   // a second run keeps the subscribers and reloads
    manager.AcceptTerms();
    EXPECT_TRUE(ConsentManager::IsDataInitialized());
    EXPECT_EQ(events.back(), "TermsAccepted");
}

TEST_F(ConsentManagerTest, AnUnreadableTermsRecordIsKeptAsideAndTheStartGoesOn)
{
    // This text is not valid Base64, so the terms record cannot be decoded. The start must still
    // reach Ready, and Japan's rules then accept the terms as if nothing had been stored.
    engine::PreferenceStore::Instance().SetString(ConsentManager::DataPrefsKey, "@@not-base64@@");
    ConsentManager& manager = Start("JP");
    EXPECT_EQ(manager.Status(), korvet::ModuleStatus::Ready);
    EXPECT_TRUE(manager.AreTermsAccepted());   // treated as a first start under the default rules
}

TEST_F(ConsentManagerTest, TermsAcceptedAgainOutsideEuropeGiveConsentAgain)
{
    for (const char* country : {"US", "JP", "FR"}) {
        SCOPED_TRACE(country);
        korvet::testing::ResetLibraryState();
        korvet::ConsentUtilities::ResetForTests();
        ConsentManager& manager = Start(country);
        // Only France needs this call, since the other two accept the terms during Initialize.
        if (!manager.AreTermsAccepted()) manager.AcceptTerms(); // the agreement screen in Europe
        ASSERT_TRUE(manager.IsConsentGiven());
        // In France the first call already declines the terms. In the US it leaves them accepted,
        // so the second call is needed to bring every country to the same point.
        manager.RemoveConsent();
        manager.DeclineTerms(); // the settings' withdrawal
        ASSERT_FALSE(manager.IsConsentGiven());
        events.clear();
        manager.AcceptTerms();   // the agreement screen once more
        EXPECT_TRUE(manager.AreTermsAccepted());
        EXPECT_TRUE(manager.IsConsentGiven());
        // One event for the consent and one for the terms, with the terms last.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events.back(), "TermsAccepted");
    }
}

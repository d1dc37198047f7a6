/*
 * Consent stored by older versions of the app is planted before a start, and the tests check what
 * the current manager makes of it. The sources are a native flag, a "dgpr" record and an older
 * "ccpa" record, and which of them count depends on the country. Each case is then started a
 * second time to show that the result lasts once the older data is gone. The last two tests call
 * the migrators directly, without a manager.
 */
#include "korvet/privacy/ConsentMigration.h"

#include "engine/core/PreferenceStore.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

// The older native app's flag, as a platform would keep it.
class StoredLegacyFlag : public ILegacyConsentFlag {
public:
    // An empty optional means that no older flag exists, which is not the same as a stored "no".
    std::optional<bool> value;
    int deletions = 0;
    std::optional<bool> IsConsentGiven() override { return value; }
    void DeleteData() override
    {
        ++deletions;
        value.reset();
    }
};

class ConsentMigrationTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ConsentUtilities::ResetForTests();
        // The locator gets a plain pointer to a fixture member, so TearDown must clear it before
        // the fixture is destroyed.
        ServiceLocator<ILegacyConsentFlag>::SetInstance(&flag);
    }
    void TearDown() override
    {
        ServiceLocator<ILegacyConsentFlag>::SetInstance(nullptr);
        Native::SetCountryCodeSetting(std::nullopt);
        ConsentUtilities::ResetForTests();
        LibraryTest::TearDown();
    }
    // An existing manager is used again, so a second call in the same test acts as the next start
    // of the app over the same stored data.
    ConsentManager& Start(const std::string& country)
    {
        Native::SetCountryCodeSetting(country);
        ConsentManager* manager = ConsentManager::Instance();
        if (!manager) manager = ConsentManager::CreateInstance();
        manager->Initialize();
        return *manager;
    }
    // The older key really is "dgpr"; the current record is "gdpr". Mixing them up would plant the
    // data where the migration does not look.
    static void StoreOld(const std::string& json) { engine::PreferenceStore::Instance().SetString("dgpr", DataCache::EncodeBase64(json)); }
    static void StoreOldCcpa(const std::string& json) { engine::PreferenceStore::Instance().SetString("ccpa", DataCache::EncodeBase64(json)); }

    StoredLegacyFlag flag;
};

TEST_F(ConsentMigrationTest, OlderConsentMovesOnceIntoTheCurrentRecords)
{
    struct Case {
        const char* name;
        const char* country;
        std::optional<bool> nativeFlag;
        const char* dgpr;            // nullptr: none; otherwise the stored JSON (or damaged text)
        const char* ccpa;            // likewise
        bool terms, consent;
        bool dgprBackup;             // the unreadable record kept under "dgpr.bak"
    };
    // In Europe the flag and the record are joined by "or", so false with true gives consent. In
    // the US the terms come from ConsentGivenUS and the consent from the "ccpa" record. An
    // unreadable record leaves a plain first start, which ends with nothing given in France and
    // both given in the US.
    const Case cases[] = {
        {"native flag true, European: terms and consent", "FR", true, nullptr, nullptr, true, true, false},
        {"native false but the record says yes, European: either suffices", "DE", false,
         R"({"ConsentGiven":true,"ConsentGivenUS":false,"FirstTimeOpeningTheApp":false})", nullptr, true, true, false},
        {"US terms accepted, older CCPA record without consent", "US", std::nullopt,
         R"({"ConsentGiven":false,"ConsentGivenUS":true})", R"({"ConsentGiven":false})", true, false, false},
        {"US terms never accepted", "US", std::nullopt, R"({"ConsentGiven":true,"ConsentGivenUS":false})", nullptr, false, true,
         false},
        {"an unreadable record is set aside and counts as absent", "FR", std::nullopt, "not json at all {", nullptr, false,
         false, true},
        {"a record of the wrong shape likewise, US", "US", std::nullopt, R"({"ConsentGivenUS":"yes"})", nullptr, true, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test, so stored records, manager and flag are reset before each.
        testing::ResetLibraryState();
        ConsentUtilities::ResetForTests();
        flag = StoredLegacyFlag{};
        flag.value = c.nativeFlag;
        if (c.dgpr) StoreOld(c.dgpr);
        if (c.ccpa) StoreOldCcpa(c.ccpa);

        ConsentManager& consent = Start(c.country);
        EXPECT_EQ(consent.AreTermsAccepted(), c.terms);
        EXPECT_EQ(consent.IsConsentGiven(), c.consent);
        EXPECT_FALSE(DataCache::HasData("dgpr")) << "the older record is consumed";
        EXPECT_FALSE(flag.value.has_value()) << "the native flag is consumed";
        EXPECT_EQ(engine::PreferenceStore::Instance().HasKey("dgpr.bak"), c.dgprBackup);
        if (std::string(c.country) != "US") {
            const std::optional<ConsentData> gdpr = DataCacheLite::LoadData<ConsentData>("gdpr");
            // nativeFlag is tested for being present, not for being true, so a stored false counts
            // as older data too. Without readable older data no "gdpr" record is demanded.
            if (c.nativeFlag || (c.dgpr && !c.dgprBackup)) {
                ASSERT_TRUE(gdpr.has_value());
                EXPECT_EQ(gdpr->ConsentGiven, c.consent);
            }
        }

        // The next start finds no older data and keeps what the migration settled.
        ConsentManager& again = Start(c.country);
        EXPECT_EQ(again.IsConsentGiven(), c.consent);
        if (c.ccpa) {
            EXPECT_TRUE(DataCache::HasData("ccpa")) << "the CCPA provider's own record stays";
        }
    }
}

TEST_F(ConsentMigrationTest, NoOlderDataMeansNoMigration)
{
    // Both start as true, so that the false values below must have been written by the migrator.
    bool terms = true, consent = true;
    EXPECT_FALSE(OldGdprMigrator::MigrateData(terms, consent));
    EXPECT_FALSE(terms);
    EXPECT_FALSE(consent);
    EXPECT_FALSE(OldCcpaMigrator::MigrateData(terms, consent));
    // The return value says whether older data was found, and the consent is a separate answer:
    // here false is returned while consent is set to true.
    EXPECT_FALSE(MigrateDefaultConsentData(terms, consent));
    EXPECT_TRUE(consent) << "the default migration answers consent given";
    EXPECT_EQ(flag.deletions, 0);
}

TEST_F(ConsentMigrationTest, TheCcpaMigrationIgnoresTheNativeFlag)
{
    flag.value = true;
    bool terms = false, consent = false;
    EXPECT_FALSE(OldCcpaMigrator::MigrateData(terms, consent));
    // The flag must survive this call, since a migrator that does not use it must not consume it
    // either.
    EXPECT_TRUE(flag.value.has_value());
}

} // namespace
} // namespace korvet

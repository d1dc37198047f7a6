/*
 * Checks when a device may open the debug menu. The gate weighs a stored switch, the debug build
 * flag and the device's token, which it compares with a list from the remote configuration.
 * Configuration and token reach it through ServiceLocator and the switch through PreferenceStore,
 * so the tests change those and then ask the gate. The later tests keep one gate while the
 * configuration changes beneath it, to show when its list is replaced and when it is kept.
 */
#include "korvet/remoteconfig/DebugMenuRemoteGate.h"

#include "engine/core/PreferenceStore.h"
#include "korvet/core/config/IFirebaseToken.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/support/LibraryTest.h"

using korvet::DebugMenuRemoteGate;

namespace {

struct FakeToken : korvet::IFirebaseToken {
    std::string token;
    std::string FirebaseTokenID() const override { return token; }
};

class DebugMenuGate : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        korvet::DebugMenuRemoteConfig::ResetForTests();
        korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(&remote);
        korvet::ServiceLocator<korvet::IFirebaseToken>::SetInstance(&token);
    }
    void TearDown() override
    {
        // The locator was given the addresses of fixture members, so both entries are cleared
        // before those members are destroyed.
        korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(nullptr);
        korvet::ServiceLocator<korvet::IFirebaseToken>::SetInstance(nullptr);
        korvet::DebugMenuRemoteConfig::ResetForTests();
        LibraryTest::TearDown();
    }
    korvet::RemoteConfigSystemFake remote;
    FakeToken token;
};

} // namespace

TEST_F(DebugMenuGate, TheSwitchBeatsEverythingThenBuildThenTheListedToken)
{
    struct Case {
        const char* name;
        // nullopt means that the key is absent, which is a different case from a stored 0.
        std::optional<int> disabled;   // "DEBUG_DISABLED"
        bool debugBuild;
        std::string token;
        bool expected;
    };
    // Each row isolates one step. A stored 1 refuses even a debug build or a listed token. With 0
    // and an empty token, only the build flag can give true. A stored 2 does not switch the menu
    // off, so the check goes on to the token, and "listed" matches.
    const std::vector<Case> cases{
        {"switched off in a debug build", 1, true, "listed", false},
        {"switched off with a listed token", 1, false, "listed", false},
        {"switch 0, debug build", 0, true, "", true},
        {"no switch, listed token", std::nullopt, false, "listed", true},
        {"no switch, other token", std::nullopt, false, "other", false},
        {"no switch, no token", std::nullopt, false, "", false},
        {"switch 2 counts as not off", 2, false, "listed", true},
    };
    remote.Initialize(R"({"DebugMenuConfig": {"EnabledDebugDeviceTokenIDs": ["listed", "second"]}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
        // Preferences outlive a row: without this, the 0 stored by the third row would still be
        // there for the fourth, which needs no switch at all.
        prefs.DeleteKey(korvet::DebugMenuRemoteConfig::DebugDisabledKey);
        if (c.disabled) prefs.SetInt(korvet::DebugMenuRemoteConfig::DebugDisabledKey, *c.disabled);
        korvet::DebugMenuRemoteConfig::SetDebugDevice(c.debugBuild);
        token.token = c.token;
        DebugMenuRemoteGate gate;
        EXPECT_EQ(gate.IsLocalDebugDevice(), c.expected);
    }
}

TEST_F(DebugMenuGate, TheCompanionAppsNameAloneUnlocksNothing)
{
    EXPECT_FALSE(DebugMenuRemoteGate::IsDebugAppInstalled());
    DebugMenuRemoteGate gate;
    EXPECT_FALSE(gate.IsLocalDebugDevice());
}

TEST_F(DebugMenuGate, AGateMadeBeforeTheFetchEndedReadsTheListOnceItHas)
{
    token.token = "listed";
    DebugMenuRemoteGate gate;   // nothing fetched yet, as when the fetch later fails
    EXPECT_FALSE(gate.IsValidData());
    EXPECT_FALSE(gate.IsLocalDebugDevice());
    remote.Initialize(R"({"DebugMenuConfig": {"EnabledDebugDeviceTokenIDs": ["listed"]}})");
    // The same gate now answers true without a call to UpdateConfigs, so it picks up a list that
    // arrived after it was made.
    EXPECT_TRUE(gate.IsLocalDebugDevice());
    EXPECT_TRUE(gate.IsValidData());
}

TEST_F(DebugMenuGate, AMalformedRecordKeepsTheLastOne)
{
    token.token = "listed";
    remote.Initialize(R"({"DebugMenuConfig": {"EnabledDebugDeviceTokenIDs": ["listed"]}})");
    DebugMenuRemoteGate gate;
    ASSERT_TRUE(gate.IsLocalDebugDevice());
    // A number where the list belongs makes the record unreadable, and the gate keeps "listed"
    // from before.
    remote.Initialize(R"({"DebugMenuConfig": {"EnabledDebugDeviceTokenIDs": 5}})");
    gate.UpdateConfigs();
    EXPECT_TRUE(gate.IsLocalDebugDevice());
    // An empty object, by contrast, is readable and holds no list, so it does replace the old one
    // and the device loses its access.
    remote.Initialize(R"({"DebugMenuConfig": {}})");
    gate.UpdateConfigs();
    EXPECT_FALSE(gate.IsValidData());
    EXPECT_FALSE(gate.IsLocalDebugDevice());
}

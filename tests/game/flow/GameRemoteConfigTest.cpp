/*
 * Checks how GameRemoteConfig turns the "game_config" JSON string of the remote config service
 * into settings. The fixture registers a fake service in the ServiceLocator. A test either fills
 * the fake's map before the first Config() call after a reset, which covers the initial read, or
 * calls Fetch() later, which changes the map and raises the ready event. GameRemoteConfig is one
 * shared instance, so it is reset after each test and before each table row.
 */
#include "game/logic/controller/GameRemoteConfig.h"

#include "tests/game/flow/FlowFakes.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"

#include <gtest/gtest.h>

#include <map>

namespace solitaire {
namespace {

class FakeRemoteConfig : public korvet::IRemoteConfigSystem {
public:
    engine::Event<>& OnConfigReady() override { return ready; }
    std::vector<std::string> GetKeys() const override { return {}; }
    std::optional<std::string> GetValueString(const std::string& key) const override
    {
        const auto it = values.find(key);
        // An empty string reads as no value, the same as a missing key.
        if (it == values.end() || it->second.empty()) return std::nullopt;
        return it->second;
    }
    bool InitializationFinished() const override { return fetched; }
    bool InitialFetchDone() const override { return fetched; }

    // The map and the flag change before the event goes out, so a listener that reads the value
    // back inside Invoke() finds the new one. Passing nullopt removes the key.
    void Fetch(std::optional<std::string> gameConfig)
    {
        if (gameConfig) values["game_config"] = *gameConfig;
        else values.erase("game_config");
        fetched = true;
        ready.Invoke();
    }

    std::map<std::string, std::string> values;
    engine::Event<> ready;
    bool fetched = false;
};

class RemoteConfig : public testing::FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(&remote);
    }
    void TearDown() override
    {
        // The locator was given the address of a member of this fixture, so it must let go before
        // the fixture is destroyed. The config is reset first, while its service is still
        // registered.
        GameRemoteConfig::ResetForTests();
        korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(nullptr);
        FlowTest::TearDown();
    }
    GameRemoteConfig& Config() { return GameRemoteConfig::Instance(); }
    FakeRemoteConfig remote;
};

TEST_F(RemoteConfig, ReadsTheRecordAndKeepsDefaultsForWhatItLacks)
{
    struct Case {
        const char* name;
        std::optional<std::string> value;
        std::vector<int> delays;
        bool active;
    };
    const Case cases[] = {
        {"no value", std::nullopt, {1, 3, 5, 10, 100}, false},
        {"only the switch", R"({"DailyChallengeActive":true})", {1, 3, 5, 10, 100}, true},
        {"both", R"({"DailyChallengeNotificationDelays":[2,4],"DailyChallengeActive":false})", {2, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in this loop raises the ready event, so only a fresh instance reads the row's
        // value.
        GameRemoteConfig::ResetForTests();
        if (c.value) remote.values["game_config"] = *c.value;
        else remote.values.erase("game_config");
        EXPECT_EQ(Config().GetDailyChallengeNotificationDelays(), c.delays);
        EXPECT_EQ(Config().GetDailyChallengeActive(), c.active);
    }
}

TEST_F(RemoteConfig, AMalformedValueKeepsTheLastGoodRecord)
{
    remote.values["game_config"] = R"({"DailyChallengeActive":true,"DailyChallengeNotificationDelays":[7]})";
    ASSERT_TRUE(Config().GetDailyChallengeActive());
    // The switch has the wrong type, so the whole record is refused: the delays stay {7} and do
    // not return to {1, 3, 5, 10, 100}.
    remote.Fetch(R"({"DailyChallengeActive":"yes"})");
    EXPECT_TRUE(Config().GetDailyChallengeActive());
    EXPECT_EQ(Config().GetDailyChallengeNotificationDelays(), std::vector<int>{7});
    remote.Fetch("not json");
    EXPECT_TRUE(Config().GetDailyChallengeActive());
}

TEST_F(RemoteConfig, ListenersHearEveryLaterRead)
{
    // Creates the instance, and with it the initial read, before there is a listener; the one
    // Fetch() below then takes the count from 0 to 1.
    Config();
    int heard = 0;
    Config().OnGameConfigReady.Add([&] { ++heard; });
    EXPECT_EQ(heard, 0);
    remote.Fetch(R"({"DailyChallengeActive":true})");
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(Config().GetDailyChallengeActive());
}

TEST_F(RemoteConfig, WithoutAServiceTheLibrarysModuleIsCreated)
{
    korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(nullptr);
    EXPECT_FALSE(Config().GetDailyChallengeActive());
    EXPECT_NE(korvet::ServiceLocator<korvet::IRemoteConfigSystem>::Instance(), nullptr);
}

} // namespace
} // namespace solitaire

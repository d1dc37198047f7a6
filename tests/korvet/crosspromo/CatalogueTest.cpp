/*
 * Follows the cross-promotion catalogue from its stored entries to the one handed out next. A
 * database holds the entries without repeats, a sorting provider filters and orders them by the
 * remote map and the installed apps, and the CrossPromo module keeps the result and steps through
 * it. The last two tests build the module through its start-up bindings, where the build waits for
 * the first remote fetch to end. They put local objects into process-wide slots and have to empty
 * those slots before returning.
 */
#include "tests/korvet/crosspromo/CrossPromoFixture.h"

#include "engine/core/Resources.h"
#include "korvet/core/config/KorvetConfig.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"

#include <stdexcept>

using namespace korvet;
using korvet::testing::CrossPromoTest;
using korvet::testing::ListedApps;
using korvet::testing::LogLines;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class Catalogue : public CrossPromoTest {};

// A sorting provider over the remote map `remote` and the installed apps `installed`.
std::vector<std::string> SortedIds(const std::string& remote, std::vector<std::string> installed,
                                   const std::vector<GameEntry>& local)
{
    RemoteConfigSystemFake config;
    // An empty text leaves the key unset, which is a different case from "{}", where the key
    // exists but its map has no entries.
    if (!remote.empty()) config.Initialize(RemoteConfigSystemFake::Values{{"cp_sorting_provider", remote}});
    ListedApps apps;
    apps.installed = std::move(installed);
    RemoteConfigSortingProvider provider(&config, &apps);
    std::vector<std::string> ids;
    for (const GameEntry& entry : provider.Sort(local)) ids.push_back(entry.Id);
    return ids;
}

} // namespace

TEST_F(Catalogue, ARepeatedIdIsLoggedAndLeftOutTheFirstEntryWins)
{
    // Has to exist before the database is built, as the repeat is logged during construction.
    LogLines log;
    const CrossPromoAssetDatabase database(
        {Entry("a"), GameEntry{"b", "", "", "", "First B", ""}, GameEntry{"b", "", "", "", "Second B", ""}, Entry("c")});
    EXPECT_EQ(Ids(database.Entries()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(database["b"].AppName, "First B");
    EXPECT_TRUE(log.Contains("listed twice"));
    // Three entries are left after the repeat is dropped, so index 3 is one past the end. Neither
    // kind of lookup returns an empty entry for a miss; both throw.
    EXPECT_THROW((void)database[std::size_t{3}], std::out_of_range);
    EXPECT_THROW((void)database["zzz"], std::out_of_range);
}

TEST_F(Catalogue, TheShippedCataloguesHoldEightSiblingsAndThisGame)
{
    const std::optional<KorvetConfig> config = KorvetConfig::Load();
    ASSERT_TRUE(config);
    for (const std::string& name : {config->CrossPromo.AndroidDatabase, config->CrossPromo.IosDatabase}) {
        const CrossPromoAssetDatabase database = CrossPromoAssetDatabase::Load(name);
        ASSERT_EQ(database.Entries().size(), 9u) << name;
        for (const GameEntry& entry : database.Entries()) {
            EXPECT_FALSE(entry.IsEmpty());
            EXPECT_FALSE(entry.AppName.empty());
            EXPECT_TRUE(engine::Resources::Exists(entry.Icon)) << entry.Icon;   // drawn at build time
        }
    }
    // A lookup throws on an unknown id, so returning at all proves the game is listed. The two
    // catalogues name it differently: by package name here, by a short id with a separate TrackId
    // below.
    EXPECT_NO_THROW((void)CrossPromoAssetDatabase::Load(config->CrossPromo.AndroidDatabase)["com.example.korvet.solitaire"]);
    EXPECT_EQ(CrossPromoAssetDatabase::Load(config->CrossPromo.IosDatabase)["korvetsolitaire"].TrackId, "0000000000");
}

TEST_F(Catalogue, ACatalogueThatCannotBeReadIsEmpty)
{
    // Load turns an unreadable catalogue into an empty one, while Parse throws when register is
    // not an array, so direct callers of Parse have to expect that.
    EXPECT_TRUE(CrossPromoAssetDatabase::Load("CrossPromo/NoSuchDatabase").Entries().empty());
    EXPECT_THROW(CrossPromoAssetDatabase::Parse("{\"register\": 3}"), std::invalid_argument);
    // Bad elements inside a proper array do not fail the whole text: the two elements here give
    // one entry and no exception.
    EXPECT_EQ(CrossPromoAssetDatabase::Parse(R"({"register": [1, {"Id": "x", "AppName": 5}]})").Entries().size(), 1u);
}

TEST_F(Catalogue, SortingByTheRemoteMapAndTheInstalledApps)
{
    const std::vector<GameEntry> abc{Entry("A"), Entry("B"), Entry("C")};
    // Includes the running game's own id, which the provider must take out whether or not there is
    // a map.
    const std::vector<GameEntry> withSelf{Entry("A"), Entry("com.example.korvet.solitaire"), Entry("B"), Entry("C")};
    struct Case {
        const char* name;
        std::string remote;
        std::vector<std::string> installed;
        std::vector<GameEntry> local;
        std::vector<std::string> expected;
        // Fragments that must each appear in the log; further lines are not checked.
        std::vector<std::string> warnings;
    };
    // A usable map filters as well as orders: an id that is absent or false is dropped with a
    // warning. In the fourth row the map gives B, A and drops C; B is installed and moves to the
    // end, so the result is A, B. A map that is unset, empty or malformed filters nothing and
    // leaves the catalogue order, so a bad remote value cannot empty the list.
    const Case cases[] = {
        {"no map: catalogue order, installed last, self gone", "", {"A"}, withSelf, {"B", "C", "A"},
         {"Remote config sorting providers aren't set, use local values"}},
        {"empty map", "{}", {}, withSelf, {"A", "B", "C"}, {"aren't set"}},
        {"every value false", R"({"A":false,"B":false,"C":false})", {}, abc, {},
         {"App id A from local database was not found in remote config entries",
          "App id B from local database", "App id C from local database"}},
        {"remote order, then installed last", R"({"B":true,"A":true})", {"B"}, abc, {"A", "B"},
         {"App id C from local database was not found in remote config entries"}},
        {"a remote id the catalogue lacks", R"({"Z":true,"C":true})", {}, abc, {"C"},
         {"App id Z from remote config was not found in local database entries"}},
        {"malformed text keeps the local order", "{not json", {}, abc, {"A", "B", "C"}, {"Error initializing RemoteConfigSortingProvider"}},
        {"a value that is no bool", R"({"A":"yes"})", {}, abc, {"A", "B", "C"}, {"Error initializing RemoteConfigSortingProvider"}},
        {"no array but an object is required", "[1,2]", {}, abc, {"A", "B", "C"}, {"Error initializing"}},
        {"entries without id are dropped", "", {}, {Entry(""), Entry("A")}, {"A"}, {"Null game entry Id was found in local database"}},
    };
    for (const Case& c : cases) {
        // New for each row, so that a warning from an earlier row cannot satisfy a later one.
        LogLines log;
        EXPECT_EQ(SortedIds(c.remote, c.installed, c.local), c.expected) << c.name;
        for (const std::string& warning : c.warnings) EXPECT_TRUE(log.Contains(warning)) << c.name << ": " << warning;
    }
}

TEST_F(Catalogue, OnIosTheRunningAppIsKnownByItsStoreIdNotByItsUrlScheme)
{
    Native::SetPlatform(Native::Platform::IPhone);
    // With no source of installed apps nothing is moved to the end, and only the running app is
    // taken out.
    InstalledAppsSortingProvider provider(nullptr);
    // The middle Id is not the package name used on Android, so comparing ids would leave the
    // running game in the list; its TrackId gives it away.
    const std::vector<GameEntry> ios{Entry("korvetfreecell", "1000000001"), Entry("korvetsolitaire", "0000000000"),
                                     Entry("korvetsudoku", "1000000002")};
    EXPECT_EQ(Ids(provider.Sort(ios)), (std::vector<std::string>{"korvetfreecell", "korvetsudoku"}));
    // The same provider object is used again, so the platform has to be looked up at each Sort and
    // not once at construction.
    Native::SetPlatform(Native::Platform::Android);
    EXPECT_EQ(Ids(provider.Sort({Entry("com.example.korvet.solitaire"), Entry("x")})), (std::vector<std::string>{"x"}));
}

TEST_F(Catalogue, NextEntryGoesRoundAndAnEmptyListLeavesTheCounter)
{
    CrossPromo* module = CrossPromo::CreateInstance();
    // Before Initialize the list is empty: the result holds no value and the counter stays 0, so
    // the first real call still starts with the first entry.
    EXPECT_FALSE(module->NextEntry());
    EXPECT_EQ(module->Counter(), 0);
    module->Initialize(std::make_shared<LocalAssetResourceProvider>(CrossPromoAssetDatabase({Entry("1"), Entry("2"), Entry("3")})),
                       std::make_shared<AsIsSortingProvider>());
    std::vector<std::string> seen;
    // The fourth call finds the counter at 3, and 3 % 3 = 0 leads back to entry "1". The counter
    // itself is not wrapped and ends at 4.
    for (int i = 0; i < 4; ++i) seen.push_back(module->NextEntry()->Id);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "1"}));
    EXPECT_EQ(module->Counter(), 4);
}

namespace {

// Fails in one of two ways, chosen by the flag. Initialize absorbs a CrossPromoException and shows
// it only as status Error; any other exception also sets Error but goes on to the caller.
class FailingSort : public ISortingProvider {
public:
    bool crossPromoFailure = true;
    std::vector<GameEntry> Sort(const std::vector<GameEntry>&) override
    {
        if (crossPromoFailure) throw CrossPromoException("no sorting today");
        throw std::runtime_error("the package manager went away");
    }
    std::string ClassName() const override { return "FailingSort"; }
};

// Makes a build fail from within: sorting asks which apps are installed, and the answer is an
// exception.
class ThrowingApps : public ListedApps {
public:
    bool IsInstalled(const std::string&) override { throw std::runtime_error("package manager died"); }
};

} // namespace

TEST_F(Catalogue, AFailedBuildIsAnErrorAndKeepsTheEntries)
{
    CrossPromo* module = CrossPromo::CreateInstance();
    auto catalogue = std::make_shared<LocalAssetResourceProvider>(CrossPromoAssetDatabase({Entry("1")}));
    // A good build comes first, so there are entries the failed ones could lose.
    module->Initialize(catalogue, std::make_shared<AsIsSortingProvider>());
    ASSERT_EQ(module->Status(), ModuleStatus::Ready);
    auto failing = std::make_shared<FailingSort>();
    module->Initialize(catalogue, failing);
    EXPECT_EQ(module->Status(), ModuleStatus::Error);
    EXPECT_EQ(Ids(module->Entries()), (std::vector<std::string>{"1"}));
    // The module was given this same object, so the change applies to the next Initialize.
    failing->crossPromoFailure = false;
    EXPECT_THROW(module->Initialize(catalogue, failing), std::runtime_error);
    EXPECT_EQ(module->Status(), ModuleStatus::Error);   // not left at Initializing
}

TEST_F(Catalogue, StartUpFillsTheSlotAndBuildsOnceTheFirstFetchHasEnded)
{
    KorvetModuleBindings::ResetForTests();
    CrossPromo::InstallModuleBindings();
    DeviceAppsFactory::SetInstalledAppsOverride(std::vector<std::string>{"com.example.korvet.freecell"});
    KorvetInitializer& initializer = engine::GameObject::Create("KorvetInitializer").AddComponent<KorvetInitializer>(false);
    RemoteConfigSystemFake remote;
    // The slot keeps the address of a local object, so it is set back to null before the test
    // ends; otherwise later tests would reach a destroyed object.
    ServiceLocator<IRemoteConfigSystem>::SetInstance(&remote);

    KorvetModuleBindings::Get("DeviceApps").initialize(initializer);
    ASSERT_NE(DeviceApps::Instance(), nullptr);
    EXPECT_TRUE(DeviceApps::Instance()->IsInstalled("com.example.korvet.freecell"));

    ModuleBinding binding = KorvetModuleBindings::Get("CrossPromo");
    ASSERT_TRUE(binding.createInstance);
    // Creation has to come before initialize, the same order the start-up uses for a module.
    binding.createInstance();
    binding.initialize(initializer);
    EXPECT_TRUE(CrossPromo::Instance()->Entries().empty());   // waits for the fetch
    // The values are set before the notification, because the build triggered by it reads the map.
    // An empty map keeps the catalogue order.
    remote.Initialize(RemoteConfigSystemFake::Values{{"cp_sorting_provider", "{}"}});
    remote.NotifyInitializationFinish();
    const std::vector<GameEntry>& entries = CrossPromo::Instance()->Entries();
    // Nine shipped entries minus the running game leave eight, with the installed one moved to the
    // end.
    ASSERT_EQ(entries.size(), 8u);   // this game left out
    EXPECT_EQ(entries.back().Id, "com.example.korvet.freecell");
    EXPECT_EQ(CrossPromo::Instance()->Status(), ModuleStatus::Ready);
    ServiceLocator<IRemoteConfigSystem>::SetInstance(nullptr);
    KorvetModuleBindings::ResetForTests();
    KorvetInitializer::ResetForTests();
}

TEST_F(Catalogue, AFailureOfTheDeferredBuildIsAnErrorNotInitializingForGood)
{
    KorvetModuleBindings::ResetForTests();
    CrossPromo::InstallModuleBindings();
    KorvetInitializer& initializer = engine::GameObject::Create("KorvetInitializer").AddComponent<KorvetInitializer>(false);
    RemoteConfigSystemFake remote;
    ServiceLocator<IRemoteConfigSystem>::SetInstance(&remote);
    ThrowingApps apps;
    // Replaces the source of installed apps before the build is triggered, so that the sort meets
    // the exception.
    DeviceApps::SetInstance(&apps);
    ModuleBinding binding = KorvetModuleBindings::Get("CrossPromo");
    binding.createInstance();
    binding.initialize(initializer);
    LogLines log;
    // The deferred build runs inside this call, where no caller could handle its exception, so the
    // failure has to end in the log and in the status.
    EXPECT_NO_THROW(remote.NotifyInitializationFinish());
    EXPECT_EQ(CrossPromo::Instance()->Status(), ModuleStatus::Error);
    EXPECT_TRUE(log.Contains("package manager died"));
    // Both slots point at locals of this test and are emptied before those are destroyed.
    DeviceApps::SetInstance(nullptr);
    ServiceLocator<IRemoteConfigSystem>::SetInstance(nullptr);
    KorvetModuleBindings::ResetForTests();
    KorvetInitializer::ResetForTests();
}

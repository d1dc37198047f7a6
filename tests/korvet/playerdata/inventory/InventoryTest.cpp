/*
 * Exercises the inventory mainly through Device, which bundles a counting cloud, a settable clock,
 * a fake configuration and a real Inventory. Building a Device stores an optional record, starts
 * the inventory and raises the configuration event, so hooks, capacities and initial items are
 * settled before a test body acts. Effects are then read back as item counts, events, stored JSON
 * and the number of saves, and Sync carries one device's record to another. Further tests cover
 * the extension helpers, MockInventory and a configuration fetched before the start.
 */
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/playerdata/inventory/MockInventory.h"

#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/playerdata/cloud/MockCloud.h"
#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <map>

namespace korvet {
namespace {

class ConfigFake : public IRemoteConfigSystem {
public:
    engine::Event<>& OnConfigReady() override { return ready; }
    std::vector<std::string> GetKeys() const override { return {}; }
    // A missing key gives nullopt, so "no configuration" stays distinct from a key that holds an
    // empty text.
    std::optional<std::string> GetValueString(const std::string& key) const override
    {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // Both flags are true from the start, so a configuration can be applied inside Initialize,
    // without waiting for the ready event.
    bool InitializationFinished() const override { return true; }
    bool InitialFetchDone() const override { return true; }
    engine::Event<> ready;
    std::map<std::string, std::string> values;
};

// A cloud store that counts saves of the inventory's record.
class CountingCloud : public MockDataCloud {
public:
    void SaveString(const std::string& id, const std::string& text) override
    {
        // Other keys, such as the backup record, pass through uncounted.
        if (id == Inventory::DataKey) ++saves;
        MockDataCloud::SaveString(id, text);
    }
    int saves = 0;
};

// One device: its store, clock, configuration and inventory.
struct Device {
    // The order matters: clock, stored record and configuration must be in place before Initialize
    // reads them. The counter is zeroed last, so a test counts only the saves its own calls cause
    // and not those of the start.
    explicit Device(const std::string& config = "", const std::optional<std::string>& stored = std::nullopt)
    {
        time.NowLocalValue = DateTime::Utc(2026, 6, 1, 12);
        if (stored) cloud.SaveString(Inventory::DataKey, *stored);
        if (!config.empty()) remote.values[Inventory::RemoteConfigKey] = config;
        inventory.Initialize(cloud, time, remote);
        remote.ready.Invoke();
        cloud.saves = 0;
    }
    std::string Stored() { return cloud.LoadString(Inventory::DataKey).value_or(""); }
    // The inventory is declared last, so it is built after the cloud, clock and configuration it
    // is given and destroyed before them.
    CountingCloud cloud;
    TimeProviderMock time;
    ConfigFake remote;
    Inventory inventory;
};

// Copies `from`'s record into `to`'s store as a pull would, and tells `to`.
void Sync(Device& from, Device& to)
{
    // The qualified call bypasses CountingCloud's override, so a pulled record is not counted as a
    // save made by the receiving device.
    to.cloud.MockDataCloud::SaveString(Inventory::DataKey, from.Stored());
    to.cloud.DataUpdated().Invoke({Inventory::DataKey});
}

std::string Capacity(int cap) { return R"({"Capacities":[{"ItemId":"x","Capacity":)" + std::to_string(cap) + "}]}"; }

TEST(InventoryTest, AddNeverLowersAndSaturates)
{
    // Here count is what is held afterwards and added is what the event reports. Without a
    // capacity the limit is the largest 32-bit integer: from 2147483000 an add of 1000 stops at
    // 2147483647, so 647 is reported.
    struct Case {
        std::optional<int> cap;
        int held, add, count, added;
    } cases[] = {
        {std::nullopt, 0, 5, 5, 5},
        {10, 8, 2, 10, 2},
        {10, 10, 1, 10, 0},
        {10, 12, 1, 12, 0},   // a lowered capacity keeps the count
        {std::nullopt, 2147483000, 1000, 2147483647, 647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cap " << c.cap.value_or(0) << " held " << c.held << " add " << c.add);
        const std::string stored = R"({"InitialItemsAdded":true,"Items":[{"ItemId":"x","Count":)" + std::to_string(c.held) + "}]}";
        Device d(c.cap ? Capacity(*c.cap) : "", stored);
        std::vector<int> added;
        d.inventory.ItemAdded().Add([&](std::string, std::int32_t n) { added.push_back(n); });
        d.inventory.AddItem("x", c.add);
        EXPECT_EQ(d.inventory.GetItemsCount("x"), c.count);
        // Exactly one event is expected for each add, even where nothing fitted and the reported
        // amount is 0.
        EXPECT_EQ(added, std::vector<int>{c.added});
    }
}

TEST(InventoryTest, ZeroAddAndFullRemoval)
{
    Device d;
    d.inventory.AddItem("x", 0);
    EXPECT_EQ(d.cloud.saves, 0);
    // Removing zero succeeds although "x" was never held, whereas removing one of an absent item
    // fails at the end of this test.
    EXPECT_TRUE(d.inventory.RemoveItem("x", 0));
    d.inventory.AddItem("x", 3);
    // A removal is all or nothing: asking for 4 of 3 takes none, which is why the next call can
    // still remove all 3.
    EXPECT_FALSE(d.inventory.RemoveItem("x", 4));
    EXPECT_TRUE(d.inventory.RemoveItem("x", 3));
    // The emptied entry stays in the list with a count of 0, so code that asks whether an item is
    // held has to look at the count and not at the presence of an entry.
    ASSERT_EQ(d.inventory.GetItems().size(), 1u);
    EXPECT_EQ(d.inventory.GetItems()[0].Count, 0);
    EXPECT_FALSE(InventoryExtension::HasTemporaryOrPersistentItem(d.inventory, "x"));
    EXPECT_FALSE(d.inventory.RemoveItem("absent", 1));
}

TEST(InventoryTest, ArgumentErrors)
{
    Device d;
    IInventory& inv = d.inventory;
    const struct {
        std::function<void()> call;
        std::string message, parameter;
    } cases[] = {
        {[&] { inv.AddItem("", 1); }, "Item id cannot be null", "itemId"},
        {[&] { inv.AddItem("x", -1); }, "Argument cannot be negative", "count"},
        {[&] { inv.RemoveItem("", 1); }, "Item id cannot be null", "itemId"},
        {[&] { inv.RemoveItem("x", -1); }, "Argument cannot be negative", "count"},
        {[&] { inv.GetItemsCount(""); }, "Item id cannot be null", "itemId"},
        {[&] { inv.AddTemporaryItem("", 5, true); }, "Item id cannot be null", "itemId"},
        {[&] { inv.IsHook(""); }, "Item id cannot be null", "itemId"},
        {[&] { inv.GetHookHandler(""); }, "Item id cannot be null", "itemId"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // ADD_FAILURE records the failure and carries on, so one call that does not throw does
            // not hide the cases after it.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const InventoryArgumentError& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.Parameter(), c.parameter);
        }
    }
    // The arguments are checked before anything changes: after all the refused calls there is no
    // save and no entry.
    EXPECT_EQ(d.cloud.saves, 0);
    EXPECT_TRUE(inv.GetItems().empty());
}

TEST(InventoryTest, TimeLimitedItems)
{
    Device d;
    const DateTime now = d.time.Now();
    // With true as the last argument the second add extends the first entry, 3600 + 3600 = 7200
    // seconds from now. The later add with false makes a separate entry instead.
    d.inventory.AddTemporaryItem("t", 3600, true);
    d.inventory.AddTemporaryItem("t", 3600, true);
    ASSERT_EQ(d.inventory.GetTemporaryItems().size(), 1u);
    EXPECT_EQ(d.inventory.GetTemporaryItemExpires(d.inventory.GetTemporaryItems()[0]), now + TimeSpan::FromSeconds(7200));
    d.inventory.AddTemporaryItem("t", 3600, false);
    EXPECT_EQ(d.inventory.GetTemporaryItems().size(), 2u);

    // Bit 62 (the UTC mark) is stored and read back.
    const auto stored = nlohmann::json::parse(d.Stored());
    const std::int64_t expiry = stored["TempItems"][0]["ExpirationDate"].get<std::int64_t>();
    EXPECT_NE(expiry & (std::int64_t{1} << 62), 0);
    // The reopened device starts with the same fixed clock, so the entry is still live and its
    // expiry can be compared exactly.
    Device reopened("", d.Stored());
    EXPECT_EQ(reopened.inventory.GetTemporaryItemExpires(reopened.inventory.GetTemporaryItems()[0]),
              now + TimeSpan::FromSeconds(7200));
}

TEST(InventoryTest, ExpiredEntryIsSweptOnceAndExtendedFromNow)
{
    Device d;
    // Two entries expire together so that the single save expected below shows one write for a
    // whole sweep, not one for each entry.
    d.inventory.AddTemporaryItem("a", 60, true);
    d.inventory.AddTemporaryItem("b", 60, true);
    const TempItem held = d.inventory.GetTemporaryItems()[0];
    d.time.NowLocalValue = d.time.NowLocalValue + TimeSpan::FromSeconds(60);   // both expire exactly now
    // An entry whose expiry equals the current time already counts as expired, so it cannot be
    // removed even though the sweep has not run yet.
    EXPECT_FALSE(d.inventory.RemoveTemporaryItem(held));
    d.cloud.saves = 0;
    d.inventory.Update();
    EXPECT_TRUE(d.inventory.GetTemporaryItems().empty());
    EXPECT_EQ(d.cloud.saves, 1);
    d.inventory.Update();
    EXPECT_EQ(d.cloud.saves, 1);

    // An entry an hour past its expiry, not yet swept, extended by an hour ends an hour from now.
    d.inventory.AddTemporaryItem("c", 60, true);
    // The entry lasts 60 seconds and the clock moves 3660, so it is 3600 past its expiry. Adding
    // an hour to the old expiry would end it exactly now; the extension has to count from the
    // current time.
    d.time.NowLocalValue = d.time.NowLocalValue + TimeSpan::FromSeconds(3660);
    d.inventory.AddTemporaryItem("c", 3600, true);
    EXPECT_EQ(d.inventory.GetTemporaryItemExpires(d.inventory.GetTemporaryItems()[0]),
              d.time.Now() + TimeSpan::FromSeconds(3600));
}

TEST(InventoryTest, CopiesKeepTheirIdentity)
{
    Device d;
    d.inventory.AddTemporaryItem("t", 60, false);
    const std::vector<TempItem> copy = d.inventory.GetTemporaryItems();
    d.inventory.AddTemporaryItem("t", 60, false);   // the list grows; the copy stays valid
    // Both held entries have the same id, length and start, so InstanceId is what tells them
    // apart. Clearing it leaves a record with equal contents that matches neither.
    TempItem equal = copy[0];
    equal.InstanceId = 0;
    EXPECT_FALSE(d.inventory.RemoveTemporaryItem(equal));   // a new equal record is not held
    EXPECT_TRUE(d.inventory.RemoveTemporaryItem(copy[0]));
    EXPECT_FALSE(d.inventory.RemoveTemporaryItem(copy[0]));
    // Removing the same copy twice takes out one entry only; the other one, equal but for its
    // identity, remains.
    EXPECT_EQ(d.inventory.GetTemporaryItems().size(), 1u);
}

TEST(InventoryTest, UnreadableRecordIsKeptAsideAndReplaced)
{
    // Has to exist before the Device, whose constructor already meets the unreadable record.
    testing::LogLines log;
    Device d("", "{not json");
    EXPECT_EQ(d.cloud.LoadString(Inventory::BackupKey), "{not json");
    // The empty record is written during the start, without waiting for the first change.
    EXPECT_EQ(d.Stored(), R"({"InitialItemsAdded":false,"Items":[],"TempItems":[]})");
    d.inventory.AddItem("x", 2);
    EXPECT_EQ(d.inventory.GetItemsCount("x"), 2);

    // At a merge the local state stays and is saved over the unreadable copy.
    d.cloud.MockDataCloud::SaveString(Inventory::DataKey, R"({"Items":5})");
    d.cloud.DataUpdated().Invoke({Inventory::DataKey});
    EXPECT_EQ(d.inventory.GetItemsCount("x"), 2);
    EXPECT_EQ(d.cloud.LoadString(Inventory::BackupKey), R"({"Items":5})");
    EXPECT_NE(d.Stored().find(R"("Count":2)"), std::string::npos);
    EXPECT_TRUE(log.Contains("korvet-inventory-data.bak"));
}

TEST(InventoryTest, SecondInitializeSubscribesOnce)
{
    Device d;
    // The Device constructor has already initialized the inventory once. A second subscription
    // would make the single notification below count as 2 changes.
    d.inventory.Initialize(d.cloud, d.time, d.remote);
    int changes = 0;
    d.inventory.InventoryChanged().Add([&] { ++changes; });
    d.cloud.DataUpdated().Invoke({Inventory::DataKey});
    EXPECT_EQ(changes, 1);
}

TEST(InventoryTest, LargerValueMergeBetweenDevices)
{
    Device a, b;
    a.inventory.AddItem("gem", 1);
    Sync(a, b);
    EXPECT_EQ(b.inventory.GetItemsCount("gem"), 1);

    // A new device with 100 joining an account with 500 gets 500; an account with 50 keeps 100.
    Device account("", R"({"Items":[{"ItemId":"item_coin","Count":500}]})");
    Device fresh("", R"({"Items":[{"ItemId":"item_coin","Count":100}]})");
    Sync(account, fresh);
    EXPECT_EQ(fresh.inventory.GetItemsCount("item_coin"), 500);
    // The spend leaves 50, and the merge takes the larger of 50 and the account's 500. Counts only
    // ever grow in a merge, so a spend lasts only if the other copy has it too.
    fresh.inventory.RemoveItem("item_coin", 450);   // a spend here comes back from the other copy
    Sync(account, fresh);
    EXPECT_EQ(fresh.inventory.GetItemsCount("item_coin"), 500);

    // The later expiry wins.
    a.inventory.AddTemporaryItem("t", 60, true);
    b.inventory.AddTemporaryItem("t", 600, true);
    // The records are synced both ways to show that the result does not depend on which side
    // pulls: b keeps its own 600 seconds, and a then takes them over from b.
    Sync(a, b);
    EXPECT_EQ(b.inventory.GetTemporaryItemExpiresIn(b.inventory.GetTemporaryItems()[0]), TimeSpan::FromSeconds(600));
    Sync(b, a);
    EXPECT_EQ(a.inventory.GetTemporaryItemExpiresIn(a.inventory.GetTemporaryItems()[0]), TimeSpan::FromSeconds(600));
}

TEST(InventoryTest, SignOutKeepsTheLocalRecord)
{
    Device d;
    d.inventory.AddItem("x", 4);
    // With the stored record gone, the count of 4 can come back only from the inventory's memory.
    // The sign-out makes it write that state again, and since the contents are unchanged no change
    // event is raised.
    d.cloud.DeleteData(Inventory::DataKey);
    int changes = 0;
    d.inventory.InventoryChanged().Add([&] { ++changes; });
    d.cloud.AccountStatusChanged().Invoke(AccountStatus::LoggedOut);
    EXPECT_NE(d.Stored().find(R"("Count":4)"), std::string::npos);
    EXPECT_EQ(changes, 0);
}

// ---- Configuration and hooks ---------------------------------------------------------------------

const char* BoxConfig = R"({"Hooks":[
    {"ItemId":"box","Hook":"hook_first_not_exist","Data":{"Items":[{"ItemId":"a"},{"ItemId":"b"},{"ItemId":"c"}]}},
    {"ItemId":"box","Hook":"hook_random_not_exist","Data":{"Items":[{"ItemId":"z"}]}},
    {"ItemId":"odd","Hook":"no_such_hook","Data":{}},
    {"ItemId":"bad","Hook":"hook_first_not_exist","Data":{"Items":7}},
    {"ItemId":"loop","Hook":"hook_first_not_exist","Data":{"Items":[{"ItemId":"loop"}]}},
    {"ItemId":"rnd","Hook":"hook_random_not_exist","Data":{"Items":[{"ItemId":"r1"},{"ItemId":"r2"},{"ItemId":"r3"}]}},
    {"ItemId":"empty","Hook":"hook_first_not_exist","Data":null}],
  "Capacities":[{"ItemId":"cap","Capacity":5},{"ItemId":"cap","Capacity":50}]})";

TEST(InventoryTest, FirstNotExistGrantsTheFirstUnheldItem)
{
    Device d(BoxConfig);
    // Holding "a" makes the hook pass over it, so opening "box" gives "b", the next in the list.
    d.inventory.AddItem("a", 1);
    d.inventory.AddItem("box", 1);
    EXPECT_EQ(d.inventory.GetItemsCount("b"), 1);
    EXPECT_EQ(d.inventory.GetItemsCount("z"), 0);   // the second hook for "box" was skipped
    d.inventory.AddItem("box", -3);                  // a hooked grant takes any count
    d.inventory.AddItem("box", 1);
    // Only "c" was left after "a" and "b". Its count is 1 after two more grants, so an item
    // already held is not given a second time.
    EXPECT_EQ(d.inventory.GetItemsCount("c"), 1);
    // Comparing the number of entries catches an addition under any id, not only the ones named in
    // the configuration.
    const auto before = d.inventory.GetItems().size();
    d.inventory.AddItem("box", 1);                   // all held: nothing, and "box" is never added
    EXPECT_EQ(d.inventory.GetItems().size(), before);
    EXPECT_EQ(d.inventory.GetItemsCount("box"), 0);
}

TEST(InventoryTest, InstallSkipsBadAndDuplicateEntries)
{
    testing::LogLines log;
    Device d(BoxConfig);
    EXPECT_FALSE(d.inventory.IsHook("odd"));
    // Because no hook was installed for it, "odd" behaves as a plain item and the full count of 2
    // is added.
    d.inventory.AddItem("odd", 2);   // an unknown hook name: the id itself is added
    EXPECT_EQ(d.inventory.GetItemsCount("odd"), 2);
    EXPECT_FALSE(d.inventory.IsHook("bad"));                // unreadable parameters skipped...
    EXPECT_TRUE(d.inventory.IsHook("rnd"));                 // ...and later entries installed
    EXPECT_EQ(d.inventory.GetItemsCapacity("cap"), 5);      // the first capacity wins
    EXPECT_TRUE(log.Contains("second hook"));
    EXPECT_TRUE(log.Contains("second capacity"));
    // The flag is saved as true even though BoxConfig lists no initial items.
    EXPECT_NE(d.Stored().find(R"("InitialItemsAdded":true)"), std::string::npos);   // the step saved
}

TEST(InventoryTest, SelfCycleAddsNothing)
{
    testing::LogLines log;
    Device d(BoxConfig);
    // The hook for "loop" would grant "loop" itself, which would run the same hook again without
    // end. The cycle is detected, logged and dropped, and the id is not added as a plain item
    // either.
    d.inventory.AddItem("loop", 1);
    EXPECT_EQ(d.inventory.GetItemsCount("loop"), 0);
    EXPECT_TRUE(log.Contains("leads back to itself"));
    d.inventory.AddItem("empty", 1);   // null parameters grant nothing
    EXPECT_EQ(d.inventory.GetItemsCount("empty"), 0);
}

TEST(InventoryTest, RandomPickIsUnheld)
{
    // A fixed seed makes the picks repeat from run to run.
    engine::Random::SetSeed(7);
    Device d(BoxConfig);
    d.inventory.AddItem("r2", 1);
    // With "r2" held, the two draws have only "r1" and "r3" to choose from, and the second no
    // longer has the first one's pick. The sum is 2 whichever comes first.
    d.inventory.AddItem("rnd", 1);
    d.inventory.AddItem("rnd", 1);
    EXPECT_EQ(d.inventory.GetItemsCount("r1") + d.inventory.GetItemsCount("r3"), 2);
    EXPECT_EQ(d.inventory.GetItemsCount("r2"), 1);
    // The generator is shared, so the seed must not carry over into later tests.
    engine::Random::ResetForTests();
}

TEST(InventoryTest, HookRecordRoundTrip)
{
    const struct {
        // An absent value is written as an empty object. The expected texts start with Data
        // because nlohmann::json keeps object keys in sorted order.
        std::optional<std::string> data;
        std::string json;
    } cases[] = {
        {std::nullopt, R"({"Data":{},"Hook":"h","ItemId":"i"})"},
        {R"({"Items":[]})", R"({"Data":{"Items":[]},"Hook":"h","ItemId":"i"})"},
    };
    for (const auto& c : cases) {
        const nlohmann::json written = HookConfig{"i", "h", c.data};
        EXPECT_EQ(written.dump(), c.json);
        EXPECT_EQ(written.get<HookConfig>().Data.value_or("{}"), written["Data"].dump());
    }
    // In turn: an id that is not text, a missing Hook and a missing Data. Data is required on
    // reading, so writing an absent value as an empty object keeps the record readable.
    for (const char* bad : {R"({"ItemId":1,"Hook":"h","Data":{}})", R"({"ItemId":"i","Data":{}})", R"({"ItemId":"i","Hook":"h"})"})
        EXPECT_ANY_THROW(nlohmann::json::parse(bad).get<HookConfig>()) << bad;
}

TEST(InventoryTest, InitialItemsOnceAndUnclamped)
{
    const std::string config = R"({"InitialItems":[{"ItemId":"item_coin","Count":100},{"ItemId":"t","Seconds":60,"ExpandTime":false}],
                                   "Capacities":[{"ItemId":"item_coin","Capacity":50}]})";
    Device d(config);
    // The initial grant ignores the capacity of 50 and gives the full 100. The ordinary add that
    // follows is held back by the capacity but does not cut the count down to it.
    EXPECT_EQ(d.inventory.GetItemsCount("item_coin"), 100);
    d.inventory.AddItem("item_coin", 1);
    EXPECT_EQ(d.inventory.GetItemsCount("item_coin"), 100);
    Device restarted(config, d.Stored());
    EXPECT_EQ(restarted.inventory.GetItemsCount("item_coin"), 100);   // granted once
    // Clearing also forgets that the initial items were given, so the next start with this record
    // grants the 100 again.
    restarted.inventory.ClearInventory();
    Device cleared(config, restarted.Stored());
    EXPECT_EQ(cleared.inventory.GetItemsCount("item_coin"), 100);
}

TEST(InventoryTest, UnreadableConfigAppliesNothing)
{
    testing::LogLines log;
    // The hook entry lacks Hook and Data, which makes the whole configuration unreadable, so its
    // valid initial item is not granted either. In BoxConfig a hook with merely unusable
    // parameters is skipped alone.
    Device d(R"({"Hooks":[{"ItemId":"box"}],"InitialItems":[{"ItemId":"x","Count":3}]})");
    EXPECT_EQ(d.inventory.GetItemsCount("x"), 0);
    EXPECT_TRUE(log.Contains("InventoryConfig"));
}


// ---- Extensions ---------------------------------------------------------------------------------

TEST(InventoryExtensionTest, CoinsSpendOnlyWhatIsHeld)
{
    Device d(R"({"InitialItems":[{"ItemId":"item_coin","Count":100}]})");
    // Zero is accepted by both helpers but causes no save, so the one save counted at the end
    // belongs to the spend of 60.
    EXPECT_TRUE(InventoryCoinsExtension::SpendCoins(d.inventory, 0));
    InventoryCoinsExtension::AddCoins(d.inventory, 0);
    EXPECT_EQ(d.cloud.saves, 0);
    try {
        InventoryCoinsExtension::SpendCoins(d.inventory, -1);
        ADD_FAILURE() << "a negative spend was accepted";
    } catch (const InventoryArgumentError& e) {
        // Both sides are C strings, which EXPECT_EQ would compare by address and not by text.
        EXPECT_STREQ(e.what(), "Argument cannot be negative");
        EXPECT_EQ(e.Parameter(), "count");
    }
    EXPECT_FALSE(InventoryCoinsExtension::SpendCoins(d.inventory, 101));
    EXPECT_TRUE(InventoryCoinsExtension::SpendCoins(d.inventory, 60));
    EXPECT_EQ(InventoryCoinsExtension::GetCoins(d.inventory), 40);
    EXPECT_EQ(d.cloud.saves, 1);
}

TEST(InventoryExtensionTest, ItemConfigListMergeSumsAndSaturates)
{
    const struct {
        // Each case is merged into an entry with count 1 and 60 seconds. Counts are summed, while
        // the added entry's ExpandTime decides the seconds: true gives 60 + 30 = 90, false gives
        // the added 30. Sums stop at 2147483647 instead of overflowing.
        ItemConfig added;
        std::int32_t count, seconds;
    } cases[] = {
        {{"x", 2, 30, true}, 3, 90},
        {{"x", 2, 30, false}, 3, 30},
        {{"x", 2147483647, 2147483647, true}, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added.ExpandTime);
        std::vector<ItemConfig> items{{"x", 1, 60, false}};
        InventoryExtension::AddItems(items, {c.added});
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Count, c.count);
        EXPECT_EQ(items[0].Seconds, c.seconds);
        EXPECT_FALSE(items[0].ExpandTime) << "the stored entry keeps its own ExpandTime";
    }
    std::vector<Item> counted;
    // Duplicates inside the added list are merged as well: the two "a" entries become one, in
    // first place, capped at the largest integer.
    InventoryExtension::AddItems(counted, {{"a", 2}, {"b", 1}, {"a", 2147483647}});
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].Count, 2147483647);
}

TEST(InventoryExtensionTest, NoAdsItemIsALiveEntryOrACountAboveZero)
{
    Device d;
    EXPECT_FALSE(InventoryAdsExtension::HasNoAdsItem(d.inventory));
    d.inventory.AddItem("item_no_ads", 1);
    EXPECT_TRUE(InventoryAdsExtension::HasNoAdsItem(d.inventory));
    d.inventory.RemoveItem("item_no_ads", 1);
    EXPECT_FALSE(InventoryAdsExtension::HasNoAdsItem(d.inventory)) << "a counted entry at 0";
    d.inventory.AddTemporaryItem("item_no_ads", 60, true);
    EXPECT_TRUE(InventoryAdsExtension::HasNoAdsItem(d.inventory));
    // Update is not called, so the expired entry is still in the list; the check has to compare
    // its expiry with the clock.
    d.time.NowLocalValue = d.time.NowLocalValue + TimeSpan::FromSeconds(60);
    EXPECT_FALSE(InventoryAdsExtension::HasNoAdsItem(d.inventory)) << "expired, though not yet swept";
}


TEST(MockInventoryTest, CountsNeverGoNegativeAndExpiriesAreUnixSeconds)
{
    // The mock takes its time from DateTime's own clock and not from a TimeProvider, so that clock
    // is fixed here and given back at the end.
    DateTime::SetClockForTests([] { return DateTime::Utc(2026, 1, 1); });
    const std::int64_t now = TimeHelper::ToUnixTime(DateTime::Utc(2026, 1, 1));
    MockInventory mock;
    mock.AddItem("x", 3);
    // Unlike Inventory, the mock accepts a removal larger than what is held and stops at 0, and it
    // also reports success for an item it never had.
    EXPECT_TRUE(mock.RemoveItem("x", 5));
    EXPECT_EQ(mock.GetItemsCount("x"), 0);
    EXPECT_TRUE(mock.RemoveItem("absent", 1));
    mock.AddTemporaryItem("t", 60, true);
    mock.AddTemporaryItem("t", 60, true);
    ASSERT_EQ(mock.GetTemporaryItems().size(), 1u);
    EXPECT_EQ(mock.GetTemporaryItems()[0].ExpirationDate, now + 120);
    // The 64-bit argument selects the overload that takes an absolute expiry, where a plain int
    // means a length in seconds. This expiry is earlier than now + 120, so the held one stays.
    mock.AddTemporaryItem("t", std::int64_t{now + 10}, true);
    EXPECT_EQ(mock.TemporaryItems["t"], now + 120) << "expanding keeps the later expiry";
    EXPECT_EQ(mock.GetTemporaryItemExpiresIn(mock.GetTemporaryItems()[0]).TotalSeconds(), 120.0);
    EXPECT_TRUE(mock.RemoveTemporaryItem(std::string("t")));
    EXPECT_EQ(mock.TemporaryItems["t"], 0);
    EXPECT_EQ(mock.GetItemsCapacity("x"), 0);
    DateTime::SetClockForTests(nullptr);
}


TEST(InventoryTest, AConfigurationFetchedBeforeTheStartIsAppliedOnce)
{
    // The fetch ended, and its one notification was raised, before the inventory started.
    ConfigFake remote;
    remote.values[Inventory::RemoteConfigKey] = R"({"InitialItems":[{"ItemId":"item_coin","Count":100}]})";
    CountingCloud cloud;
    TimeProviderMock time;
    Inventory inventory;
    inventory.Initialize(cloud, time, remote);
    EXPECT_EQ(InventoryCoinsExtension::GetCoins(inventory), 100);
    remote.ready.Invoke();   // a notification still on its way changes nothing
    EXPECT_EQ(InventoryCoinsExtension::GetCoins(inventory), 100);
    // Nothing resets the counter here, so it covers the start too: one save for the initial items
    // and none for the late notification.
    EXPECT_EQ(cloud.saves, 1);
}

} // namespace
} // namespace korvet

/*
 * Purchases and product grants are checked here against a real inventory fed by a fake remote
 * config. The fixture loads one catalogue and a balance of 100 coins, so the store is Ready when a
 * test starts. Each purchase is judged by its result, the coins left and the item counts. The last
 * test starts a second store whose fetch is still open, to show when the catalogue is read.
 */
#include "korvet/playerdata/store/StoreModule.h"

#include "korvet/core/time/TimeProvider.h"
#include "korvet/playerdata/cloud/MockCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

using StoreSystem::PriceEntry;

// An item with a hook is not added itself: buying "box" yields an entry of the hook's item list
// instead.
const char* Inventory100Coins = R"({"InitialItems":[{"ItemId":"item_coin","Count":100}],
    "Capacities":[{"ItemId":"cap","Capacity":3}],
    "Hooks":[{"ItemId":"box","Hook":"hook_first_not_exist","Data":{"Items":[{"ItemId":"a"},{"ItemId":"b"}]}}]})";

// "pack" stands in two assortments with different gem counts, 2 and 3, so the sums tell a grant
// from one assortment apart from a grant from both.
const char* Catalogue = R"({"PriceLists":[{"PriceListId":"coins","Items":[{"ItemId":"x","Count":2,"Price":100}]}],
    "Assortments":[
      {"AssortmentId":"one","Products":[{"ProductId":"pack","Items":[{"ItemId":"gem","Count":2}]}]},
      {"AssortmentId":"two","Products":[{"ProductId":"other"},{"ProductId":"pack","Items":[{"ItemId":"gem","Count":3}]}]},
      {"AssortmentId":"empty"}]})";

class StoreTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The fetch is finished before the store is initialized; with it still open the store
        // would stay Initializing and have no price lists.
        remote.Initialize(RemoteConfigSystemFake::Values{{"InventoryConfig", Inventory100Coins}, {"StoreConfig", Catalogue}});
        remote.NotifyInitializationFinish();
        inventory.Initialize(cloud, time, remote);
        store.Initialize(inventory, remote);
    }
    std::int32_t Coins() const { return InventoryCoinsExtension::GetCoins(inventory); }

    RemoteConfigSystemFake remote;
    MockDataCloud cloud;
    TimeProviderMock time;
    Inventory inventory;
    StoreModule store;
};

TEST_F(StoreTest, TheCoinShopSpendsThePriceAndAddsTheItem)
{
    ASSERT_EQ(store.Status(), ModuleStatus::Ready);
    const PriceEntry entry = store.GetPriceLists().at(0).Items->at(0);
    EXPECT_TRUE(store.Purchase(entry));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(inventory.GetItemsCount("x"), 2);
    // The first purchase took 100 of 100 coins, so the same price can no longer be paid and the
    // item count must stay at 2.
    EXPECT_FALSE(store.Purchase(entry));
    EXPECT_EQ(inventory.GetItemsCount("x"), 2);
    EXPECT_EQ(store.GetAssortments(), nullptr);
}

TEST_F(StoreTest, AnEntryThatCannotBeGrantedCostsNothing)
{
    // With 2 of 3 places taken, a count of 2 would make 4 and is refused, while a count of 1 fills
    // the capacity exactly.
    inventory.AddItem("cap", 2);
    const struct {
        const char* why;
        PriceEntry entry;
    } refused[] = {
        {"no id", {"", 1, 1}},
        {"count 0", {"x", 0, 1}},
        {"negative count", {"x", -1, 1}},
        {"negative price", {"x", 1, -5}},
        {"over the capacity", {"cap", 2, 10}},
        {"too dear", {"x", 1, 101}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(store.Purchase(c.entry));
        // Checking the balance after each refusal catches a price that is taken before the grant
        // turns out to be impossible.
        EXPECT_EQ(Coins(), 100);
    }
    EXPECT_EQ(inventory.GetItemsCount("x"), 0);
    EXPECT_TRUE(store.Purchase({"cap", 1, 10})) << "exactly up to the capacity";
    EXPECT_TRUE(store.Purchase({"free", 1, 0}));
    EXPECT_EQ(Coins(), 90);
}

TEST_F(StoreTest, AHookedEntryTakesThePriceAndRunsTheHook)
{
    EXPECT_TRUE(store.Purchase({"box", 1, 30}));
    EXPECT_EQ(Coins(), 70);
    EXPECT_EQ(inventory.GetItemsCount("a"), 1);
    EXPECT_EQ(inventory.GetItemsCount("box"), 0);
}

TEST_F(StoreTest, ProductsAreGrantedOnceOrOncePerAssortment)
{
    EXPECT_TRUE(store.ApplyConsumable("pack"));
    EXPECT_EQ(inventory.GetItemsCount("gem"), 2);
    store.ApplyNonConsumable("pack");
    // The consumable grant gave the 2 gems of the first assortment; the non-consumable one adds 2
    // + 3 from both, which makes 7.
    EXPECT_EQ(inventory.GetItemsCount("gem"), 7);
    EXPECT_FALSE(store.ApplyConsumable("other")) << "no item list";
    EXPECT_FALSE(store.ApplyConsumable("absent"));
    ASSERT_NE(store.FindProduct("other"), nullptr);
    EXPECT_TRUE(store.FindProduct("other")->IsConsumable);
}

TEST_F(StoreTest, TheCatalogueIsReadAtTheReadyNotificationWhenTheFetchIsLate)
{
    RemoteConfigSystemFake late;
    late.Initialize(RemoteConfigSystemFake::Values{{"StoreConfig", Catalogue}});
    late.initialFetchDone = false;   // the values are there, the fetch not yet over
    StoreModule waiting;
    waiting.Initialize(inventory, late);
    EXPECT_EQ(waiting.Status(), ModuleStatus::Initializing);
    EXPECT_TRUE(waiting.GetPriceLists().empty());
    late.NotifyInitializationFinish();
    EXPECT_EQ(waiting.Status(), ModuleStatus::Ready);
    EXPECT_EQ(waiting.GetPriceLists().size(), 1u);
}

} // namespace
} // namespace korvet

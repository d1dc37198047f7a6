/*
 * Shows the inventory as a list of rows that rebuilds itself when the inventory reports a change.
 * BuildPage adds the fixed rows, and each showing of the page starts a routine that waits for both
 * those rows and an Inventory instance, then subscribes and fills the list. UpdateList owns the
 * listed rows through contentList, and changedToken holds the one subscription. The row callbacks
 * look the instance up again at each call, as it can be gone by then.
 */
#include "korvet/playerdata/pages/InventoryDebugMenu.h"

#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/time/OnlineTime.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"

#include <cstdio>
#include <cstdlib>

namespace korvet {

std::string InventoryDebugMenu::StatusText()
{
    const Inventory* inventory = Inventory::Instance();
    if (!inventory) return UiUtility::ColoredText("Instance is NULL", DebugColor::Yellow);
    return "Items: " + std::to_string(inventory->GetItems().size()) +
           ", TempItems: " + std::to_string(inventory->GetTemporaryItems().size());
}

// Splits the magnitude into whole seconds and leftover ticks, then takes days, hours, minutes and
// seconds from the seconds. For 93784 seconds: 93784 / 86400 is 1 day, 93784 / 3600 % 24 is 2,
// 93784 / 60 % 60 is 3 and 93784 % 60 is 4, which gives "1.02:03:04", or "-1.02:03:04" for the
// negative span.
std::string InventoryDebugMenu::TimeSpanText(const TimeSpan& span)
{
    const bool negative = span.Ticks < 0;
    // The magnitude as unsigned, so the most negative span has one too.
    const std::uint64_t ticks = negative ? 0 - static_cast<std::uint64_t>(span.Ticks) : static_cast<std::uint64_t>(span.Ticks);
    const std::uint64_t perSecond = TimeSpan::TicksPerSecond;
    const std::uint64_t seconds = ticks / perSecond;
    const std::uint64_t fraction = ticks % perSecond;
    const std::uint64_t days = seconds / 86400;
    char text[64];
    int length = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
    if (days > 0) length += std::snprintf(text + length, sizeof text - length, "%llu.", static_cast<unsigned long long>(days));
    length += std::snprintf(text + length, sizeof text - length, "%02llu:%02llu:%02llu",
                            static_cast<unsigned long long>(seconds / 3600 % 24), static_cast<unsigned long long>(seconds / 60 % 60),
                            static_cast<unsigned long long>(seconds % 60));
    // Padded to seven digits because leading zeros carry the value: 5 ticks must read ".0000005",
    // not ".5".
    if (fraction > 0) std::snprintf(text + length, sizeof text - length, ".%07llu", static_cast<unsigned long long>(fraction));
    return text;
}

void InventoryDebugMenu::BuildPage()
{
    AddText("Status", [] { return StatusText(); });
    AddButton("Initialize", [] {
        DataCloud* cloud = DataCloud::CreateInstance();
        cloud->Initialize();
        // A configuration service that is already installed is used as it is; only without one is
        // a RemoteConfigSystem created and initialized here. The cloud and the configuration come
        // first because the inventory's Initialize takes both by reference.
        IRemoteConfigSystem* remote = ServiceLocator<IRemoteConfigSystem>::Instance();
        if (!remote) {
            RemoteConfigSystem* module = RemoteConfigSystem::CreateInstance();
            module->Initialize();
            remote = module;
        }
        Inventory::CreateInstance()->Initialize(*cloud, std::make_unique<TimeProvider>(OnlineTime::UnsafeInstance()), *remote);
    }, "Initialize");
    AddButton("Clear Inventory", [] {
        if (Inventory* inventory = Inventory::Instance()) inventory->ClearInventory();
    }, "ClearInventory");
    AddButton("Update List", [this] { UpdateList(); }, "UpdateList");
    built = true;
}

void InventoryDebugMenu::OnPageShown()
{
    // Ends the wait of an earlier showing, so that two routines do not both go on to subscribe.
    StopRoutine(waiting);
    waiting = StartRoutine(WaitForInventory());
}

engine::Routine InventoryDebugMenu::WaitForInventory()
{
    if (!built || !Inventory::Instance()) co_await engine::WaitUntil{[this] { return built && Inventory::Instance() != nullptr; }};
    Inventory* inventory = Inventory::Instance();
    if (!inventory) co_return;
    // The routine runs again at each showing. Without this the earlier handler would stay
    // subscribed while its token is overwritten below, and one change would rebuild the list
    // twice.
    Unsubscribe();
    // The event belongs to the inventory, not to the page, so the handler holds a handle and does
    // nothing once the handle yields no page.
    engine::Handle<InventoryDebugMenu> self(this);
    changedToken = inventory->InventoryChanged().Add([self] {
        if (InventoryDebugMenu* page = self.Get()) page->UpdateList();
    });
    // Entries that are already there raise no change, so the first fill is done by hand.
    UpdateList();
}

void InventoryDebugMenu::Unsubscribe()
{
    // A token of 0 means not subscribed. The token is cleared even when the inventory is gone,
    // since there is then nothing left to remove it from.
    if (Inventory* inventory = Inventory::Instance(); inventory && changedToken) inventory->InventoryChanged().Remove(changedToken);
    changedToken = 0;
}

void InventoryDebugMenu::OnDestroy()
{
    Unsubscribe();
    DebugMenuPage::OnDestroy();
}

void InventoryDebugMenu::UpdateList()
{
    // Only the rows recorded in contentList go; the status row and the buttons stay.
    for (Control* control : contentList) RemoveItem(control);
    contentList.clear();
    const Inventory* inventory = Inventory::Instance();
    if (!inventory) return;
    for (const Item& item : inventory->GetItems()) {
        // The row keeps a copy of the id, not a reference to the entry, and searches the items
        // again at each read. It shows held count over capacity, such as "3/10", and a count of 0
        // if the entry has gone since.
        const std::string id = item.ItemId;
        contentList.push_back(&AddText(id, [id] {
            const Inventory* module = Inventory::Instance();
            if (!module) return std::string();
            std::int32_t count = 0;
            for (const Item& entry : module->GetItems())
                if (entry.ItemId == id) {
                    count = entry.Count;
                    break;
                }
            return std::to_string(count) + "/" + std::to_string(module->GetItemsCapacity(id));
        }));
    }
    for (const TempItem& item : inventory->GetTemporaryItems()) {
        contentList.push_back(&AddText(item.ItemId, [item] {
            const Inventory* module = Inventory::Instance();
            return module ? TimeSpanText(module->GetTemporaryItemExpiresIn(item)) : std::string();
        }));
    }
}

} // namespace korvet

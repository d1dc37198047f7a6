/*
 * Lists the store's price lists with a buy button for each entry, under a status row. Each showing
 * of the page starts a routine that waits until the fixed row exists and the store is Ready, then
 * rebuilds the catalogue rows from scratch. Those rows are tracked in contentList, so a rebuild
 * leaves the status row alone.
 */
#include "korvet/playerdata/pages/StoreDebugMenu.h"

#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/playerdata/store/StoreModule.h"

namespace korvet {

using C = DebugColorHelper;

std::string StoreDebugMenu::StatusText()
{
    const StoreModule* store = StoreModule::Instance();
    if (!store) return UiUtility::ColoredText("Instance is NULL", DebugColor::Yellow);
    // StoreModule returns null here, so the first figure reads "NULL"; the coins read "NULL" while
    // there is no inventory.
    const auto* assortments = store->GetAssortments();
    const Inventory* inventory = Inventory::Instance();
    return "Assortments " + (assortments ? C::Cyan(std::to_string(assortments->size())) : C::Yellow("NULL")) +
           " PriceLists " + C::Cyan(std::to_string(store->GetPriceLists().size())) + " Coins " +
           C::Yellow(inventory ? std::to_string(InventoryCoinsExtension::GetCoins(*inventory)) : "NULL");
}

void StoreDebugMenu::BuildPage()
{
    AddText("Status", [] { return StatusText(); });
    built = true;
}

void StoreDebugMenu::OnPageShown()
{
    // Drops a wait still pending from an earlier showing, so the catalogue is not built once for
    // each of them.
    StopRoutine(waiting);
    waiting = StartRoutine(WaitForStore());
}

engine::Routine StoreDebugMenu::WaitForStore()
{
    auto ready = [this] {
        const StoreModule* store = StoreModule::Instance();
        return built && store && store->Status() == ModuleStatus::Ready;
    };
    // Tested once directly, so a store that is ready already needs no wait.
    if (!ready()) co_await engine::WaitUntil{ready};
    BuildCatalogue();
}

void StoreDebugMenu::BuildCatalogue()
{
    for (Control* control : contentList) RemoveItem(control);
    contentList.clear();
    const StoreModule* store = StoreModule::Instance();
    if (!store) return;
    for (const StoreSystem::PriceList& list : store->GetPriceLists()) {
        // A list without entries still gets its heading, with "Items 0", and no buttons.
        const std::size_t count = list.Items ? list.Items->size() : 0;
        contentList.push_back(&AddText(list.PriceListId, "Items " + C::Cyan(std::to_string(count))));
        if (!list.Items) continue;
        for (const StoreSystem::PriceEntry& entry : *list.Items) {
            const std::string label = C::GreenDark("Buy") + " " + C::CyanDark(std::to_string(entry.Count)) + " " + entry.ItemId +
                                      " " + C::YellowDark("Price " + std::to_string(entry.Price));
            // The entry is copied because the store replaces its catalogue when it reads the
            // configuration again, which would leave a reference dangling. The service is looked
            // up at the press.
            contentList.push_back(&AddButton(label, [entry] {
                if (IStore* slot = ServiceLocator<IStore>::Instance()) slot->Purchase(entry);
            }, "Purchase"));
        }
    }
}

} // namespace korvet

/*
 * Shows the tracking-permission gate's state as text, drawn from two sources: the live AttManager
 * instance, which may be absent, and the stored inputs that AttManagerDependencyHandler returns.
 * BuildPage passes GetInfo as a callback, so a later read can differ after the button has removed
 * the stored inputs. The last function adds this page and three others to the debug menu's
 * registry.
 */
#include "korvet/playerdata/pages/AttDebugMenu.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/modules/TypeName.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/native/Native.h"
#include "korvet/playerdata/pages/InventoryDebugMenu.h"
#include "korvet/playerdata/pages/StoreDebugMenu.h"
#include "korvet/playerdata/pages/VipStatusDebugMenu.h"
#include "korvet/privacy/att/AttManager.h"

namespace korvet {

std::string AttDebugMenu::AttCachedDataPrefsKey() { return AttManagerDependencyHandler::DataPrefKey; }

std::optional<std::string> AttDebugMenu::ProviderClass()
{
    // typeid below takes the provider object, not the pointer to it, which would only name a
    // pointer type.
    const AttManager* att = AttManager::Instance();
    if (!att || !att->_attProvider) return std::nullopt;
    const IAttProvider& provider = *att->_attProvider;
    const std::string qualified = QualifiedTypeName(typeid(provider));
    // Keeps what follows the last "::", so "a::b::Name" gives "Name"; a name without "::" is
    // returned whole.
    const std::size_t colon = qualified.rfind("::");
    return colon == std::string::npos ? qualified : qualified.substr(colon + 2);
}

std::string AttDebugMenu::GetInfo()
{
    const AttManager* att = AttManager::Instance();
    const std::optional<AttManagerDependencyHandler::Data> cached = AttManagerDependencyHandler::CachedData();
    // Absent parts turn into empty text: without a manager the first line is " ()".
    std::string info = ProviderClass().value_or("") + " (" + (att ? att->ProviderVersion().value_or("") : "") + ")\n";
    if (att) UiUtility::AppendValue(info, "Status", std::string(ToString(att->CurrentAttStatus())));
    else UiUtility::AppendValue(info, "Status", nullptr);
    UiUtility::AppendValue(info, "Cached Data", cached ? cached->ToString() : std::string("Empty"));
    // With nothing stored the decision is worked out from a default Data, so this row has an
    // answer even when "Cached Data" says "Empty".
    if (att) UiUtility::AppendValue(info, "Does Need To Show Att", att->EvaluateAttNeed(cached.value_or(AttManagerDependencyHandler::Data{})));
    else UiUtility::AppendValue(info, "Does Need To Show Att", nullptr);
    if (att) UiUtility::AppendValue(info, "Is New User", att->_isNewUser);
    else UiUtility::AppendValue(info, "Is New User", nullptr);
    return DebugColorHelper::Gray(info);
}

void AttDebugMenu::BuildPage()
{
    if (Native::IsAndroid()) {
        AddText("ATT not supported on Android", "");
        return;
    }
    AddLongText("", [] { return GetInfo(); });
    AddButton("Delete Cached Data", [] { DataCache::RemoveData(AttCachedDataPrefsKey()); }, "DeleteCachedData");
}

void RegisterPlayerDataDebugPages()
{
    DebugMenuPageRegistry::Register<InventoryDebugMenu>("InventoryDebugMenu");
    DebugMenuPageRegistry::Register<StoreDebugMenu>("StoreDebugMenu");
    DebugMenuPageRegistry::Register<VipStatusDebugMenu>("VipStatusDebugMenu");
    DebugMenuPageRegistry::Register<AttDebugMenu>("AttDebugMenu");
}

} // namespace korvet

/*
 * Assembles a debug page from state that it reads but does not own. The page text and the JSON
 * dump are static and recomputed on every call, so they show the module as it stands at that
 * moment. The catalogue section loads the configuration itself; the remaining sections go through
 * CrossPromo::Instance() and have to cope with a null module, provider or installed-app service.
 * The buttons lead to the mini store and to the log.
 */
#include "korvet/crosspromo/CrossPromoDebugMenu.h"

#include "korvet/core/config/KorvetConfig.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/crosspromo/MiniStore.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/native/Native.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace korvet {

namespace {

constexpr const char* Line = "--------------------";

// Pads to two digits so that short lists line up: 7 becomes "07", while 123 keeps its three
// digits. The buffer has room for the longest 32-bit int with its sign and terminator.
std::string Numbered(int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

} // namespace

std::string CrossPromoDebugMenu::DataText()
{
    std::string text = UiUtility::Bold("Database Entries: ") + "\n";
    // Loaded here and not taken from the module, so the catalogue is listed even when the module
    // was not built; without a configuration just the heading remains.
    const std::optional<KorvetConfig> config = KorvetConfig::Load();
    if (config) {
        const CrossPromoAssetDatabase database =
            CrossPromoAssetDatabase::Load(Native::IsIos() ? config->CrossPromo.IosDatabase : config->CrossPromo.AndroidDatabase);
        for (const GameEntry& entry : database.Entries()) text += entry.ToString() + "\n";
    }
    text += "\n" + UiUtility::Bold("Game Entry Data") + "\n" + Line + "\n";
    const CrossPromo* module = CrossPromo::Instance();
    text += Logger::Format("Featured Icon index: {0}", module ? module->Counter() : 0) + "\n";
    const IResourceProvider* resources = module ? module->ResourceProvider() : nullptr;
    const ISortingProvider* sorting = module ? module->SortingProvider() : nullptr;
    text += "ResourceProvider: " + (resources ? resources->ClassName() : std::string()) + "\n";
    text += "SortingProvider: " + (sorting ? sorting->ClassName() : std::string()) + "\n";
    text += std::string(Line) + "\n" + UiUtility::Bold("Original Data") + "\n";
    if (resources) {
        int number = 0;
        for (const GameEntry& entry : resources->Entries()) text += Numbered(++number) + ". " + entry.AppName + ", " + entry.Id + "\n";
    }
    text += std::string(Line) + "\n" + UiUtility::Bold("Sorted Data") + "\n";
    if (module) {
        IDeviceApps* apps = DeviceApps::Instance();
        int number = 0;
        for (const GameEntry& entry : module->Entries()) {
            // Asked now, whereas the order of the entries dates from the build. An app installed
            // since then can therefore show as "installed" among the new ones. Without a service
            // each entry reads "new".
            const bool installed = apps && apps->IsInstalled(entry.Id);
            text += Numbered(++number) + ". " + entry.AppName + ", " + entry.Id + ", " +
                    (installed ? DebugColorHelper::Yellow("installed") : DebugColorHelper::Green("new")) + "\n";
        }
    }
    return text;
}

std::string CrossPromoDebugMenu::SortingProviderStructure()
{
    // Has to be an ordered_json: it keeps insertion order, and the member order is what
    // RemoteConfigSortingProvider sorts by. A plain json would order the ids alphabetically. A
    // repeated id keeps its first position, and without a provider the result is "{}".
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    const CrossPromo* module = CrossPromo::Instance();
    if (const IResourceProvider* resources = module ? module->ResourceProvider() : nullptr) {
        for (const GameEntry& entry : resources->Entries()) map[entry.Id] = true;
    }
    return map.dump();
}

void CrossPromoDebugMenu::OpenMiniStore()
{
    // The page passes itself as the location definer, which makes "CpDebugMenu" the name of the
    // place the store was opened from.
    if (UiMiniStoreIconsPanel* panel = UiMiniStoreIconsPanel::Instance()) panel->Open(this, true);
}

void CrossPromoDebugMenu::DumpRCSortingProvider() { Logger::Log(SortingProviderStructure()); }

void CrossPromoDebugMenu::BuildPage()
{
    ClearPage();
    // The button callbacks capture this, so the page must outlive them; the text callback needs no
    // page because DataText is static.
    AddButton("Open Mini Store", [this] { OpenMiniStore(); }, "OpenMiniStore");
    AddButton("Dump RCSortingProvider structure", [this] { DumpRCSortingProvider(); }, "DumpRCSortingProvider");
    AddLongText("Data", [] { return DataText(); });
}

void CrossPromoDebugMenu::Register() { DebugMenuPageRegistry::Register<CrossPromoDebugMenu>("CrossPromoDebugMenu"); }

} // namespace korvet

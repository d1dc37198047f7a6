/*
 * Keeps one process-wide list of page classes, each with its name, type and factory, and hands it
 * out in a fixed order. Register adds or replaces by name, Find looks a single class up, and Types
 * returns a sorted copy while the list itself stays in registration order. The class name is the
 * key throughout, compared exactly.
 */
#include "korvet/debugmenu/DebugMenuPageRegistry.h"

#include <algorithm>

namespace korvet {

namespace {

// A function-local static is built on first use, so registering works even from another file's
// static initialisation.
std::vector<DebugMenuPageType>& Registered()
{
    static std::vector<DebugMenuPageType> types;
    return types;
}

} // namespace

void DebugMenuPageRegistry::Register(DebugMenuPageType type)
{
    auto& types = Registered();
    const auto it = std::find_if(types.begin(), types.end(),
                                 [&](const DebugMenuPageType& t) { return t.className == type.className; });
    // A repeated name overwrites its entry in place, so the class keeps its first position among
    // those outside the fixed order.
    if (it != types.end()) {
        *it = std::move(type);
    } else {
        types.push_back(std::move(type));
    }
}

std::vector<DebugMenuPageType> DebugMenuPageRegistry::Types()
{
    const auto& order = TypeOrder();
    // The rank is the position in the fixed order, or its length when the name is absent: InfoPage
    // gets 22, MainPage 23 and an unlisted class 30, which puts it last.
    auto rank = [&](const DebugMenuPageType& t) {
        const auto it = std::find(order.begin(), order.end(), t.className);
        return it == order.end() ? order.size() : static_cast<std::size_t>(it - order.begin());
    };
    std::vector<DebugMenuPageType> sorted = Registered();
    // The sort must be stable: unlisted classes share one rank, and an unstable sort could shuffle
    // them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const DebugMenuPageType& a, const DebugMenuPageType& b) { return rank(a) < rank(b); });
    return sorted;
}

// Returns null for an unknown name. The pointer leads into the registry's own vector, so a later
// Register can invalidate it by reallocating or change what it points to.
const DebugMenuPageType* DebugMenuPageRegistry::Find(const std::string& className)
{
    for (const DebugMenuPageType& type : Registered()) {
        if (type.className == className) return &type;
    }
    return nullptr;
}

// A name here must equal the registered one exactly; a mismatch raises no error and just sorts the
// class among the unlisted ones.
const std::vector<std::string>& DebugMenuPageRegistry::TypeOrder()
{
    static const std::vector<std::string> order{
        "AnalyticsDebugMenu",      "CrashlyticsDebugMenu",  "CustomEventLibDebugMenu",  "AndroidDataCloudDebugMenu",
        "DataCloudDebugMenu",      "IosDataCloudDebugMenu", "InventoryDebugMenu",       "RemoteConfigSystemDebugMenu",
        "SharingDebugMenu",        "SolitaireDebugPage",    "NativeUtilsDebugMenu",     "AppRatingDebugMenu",
        "DebugDeviceDebugMenuPage", "EventManagerDebugMenu", "LocalNotificationsDebugMenu", "LocalizationDebugMenu",
        "NativePopupsDebugMenu",   "StoreDebugMenu",        "VipStatusDebugMenu",       "StatisticsDebugMenu",
        "FileCacheDebugMenu",      "ExternalPage",          "InfoPage",                 "MainPage",
        "SafeAreaPage",            "ConsentDebugMenu",      "CrossPromoDebugMenu",      "AdsDebugMenu",
        "AttDebugMenu",            "StatusBarDebugPage",
    };
    return order;
}

void DebugMenuPageRegistry::ResetForTests() { Registered().clear(); }

} // namespace korvet

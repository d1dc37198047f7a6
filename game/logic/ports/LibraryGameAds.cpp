/*
 * Answers the game's advert questions from the library's module lists, searching the asynchronous
 * modules when the first list has no entry.
 */
#include "game/logic/ports/LibraryGameAds.h"

#include "korvet/core/startup/KorvetInitializer.h"

namespace solitaire {

std::optional<korvet::ModuleStatus> LibraryGameAds::Status() const
{
    const korvet::KorvetInitializer* library = korvet::KorvetInitializer::Instance();
    if (!library) return std::nullopt;
    const korvet::KorvetInitializer::ModuleInfo* entry = library->Modules.Find(ModuleName);
    if (!entry) entry = library->AsynchronousModules.Find(ModuleName);
    if (!entry) return std::nullopt;
    return entry->GetStatus();
}

bool LibraryGameAds::ShowSettingsClosedInterstitial(std::function<void()> onClose)
{
    // The callback finishes before false is returned, so a caller must not run it again.
    if (onClose) onClose();
    return false;
}

} // namespace solitaire

/*
 * Passes two counters through from a custom-events library it does not own, and shows in the
 * module status whether that library was given.
 */
#include "korvet/statistics/Statistics.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/customevents/CustomEventLib.h"

namespace korvet {

void Statistics::Initialize(const ICustomEventLib* customEvents)
{
    lib = customEvents;
    if (!lib) {
        Logger::LogError("Statistics: there is no custom-events library to read");
        SetStatus(ModuleStatus::Error);
        return;
    }
    SetStatus(ModuleStatus::Ready);
}

// The library is asked on each call and nothing is cached, so it must outlive its use here.
std::int64_t Statistics::RoundsPlayed() const { return lib ? lib->TotalEndGame() : 0; }

std::int64_t Statistics::AppLaunches() const { return lib ? lib->NumSessionsPlayedSinceInstallation() : 0; }

void Statistics::InstallModuleBinding()
{
    // Both steps are only stored; the library is looked up when initialize runs.
    ModuleBinding binding;
    binding.createInstance = [] { return static_cast<engine::Component*>(Statistics::CreateInstance()); };
    binding.initialize = [](KorvetInitializer&) {
        Statistics::CreateInstance()->Initialize(CustomEventLib::Instance());
    };
    KorvetModuleBindings::Set("Statistics", std::move(binding));
}

} // namespace korvet

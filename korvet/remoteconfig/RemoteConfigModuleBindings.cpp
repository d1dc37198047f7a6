#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"

namespace korvet {

void RemoteConfigModuleBindings::Install()
{
    ModuleBinding remote;
    remote.createInstance = [] { return static_cast<engine::Component*>(RemoteConfigSystem::CreateInstance()); };
    remote.initialize = [](KorvetInitializer& initializer) {
        RemoteConfigSystem::SetConfiguredSource(initializer.Configuration().RemoteConfigSource);
        RemoteConfigSystem::CreateInstance()->Initialize();
    };
    KorvetModuleBindings::Set("RemoteConfigSystem", std::move(remote));
}

} // namespace korvet

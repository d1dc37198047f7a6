/*
 * Registers a creating and an initialising function under each module's name, so start-up can run
 * the modules without knowing their types. The modules themselves are created only when those
 * functions are called, while the debug menu's gate is built and installed at once.
 */
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/remoteconfig/DebugMenuRemoteGate.h"
#include "korvet/remoteconfig/FirebaseServices.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"

namespace korvet {

void RemoteConfigModuleBindings::Install()
{
    ModuleBinding remote;
    remote.createInstance = [] { return static_cast<engine::Component*>(RemoteConfigSystem::CreateInstance()); };
    remote.initialize = [](KorvetInitializer& initializer) {
        // Must precede Initialize, because the fetch started inside it resolves the source address
        // immediately.
        RemoteConfigSystem::SetConfiguredSource(initializer.Configuration().RemoteConfigSource);
        RemoteConfigSystem::CreateInstance()->Initialize();
    };
    KorvetModuleBindings::Set("RemoteConfigSystem", std::move(remote));

    ModuleBinding dependencies;
    dependencies.createInstance = [] { return static_cast<engine::Component*>(FirebaseDependencies::CreateInstance()); };
    dependencies.initialize = [](KorvetInitializer&) { FirebaseDependencies::CreateInstance()->Initialize(); };
    KorvetModuleBindings::Set("FirebaseDependencies", std::move(dependencies));

    ModuleBinding token;
    token.createInstance = [] { return static_cast<engine::Component*>(FirebaseToken::CreateInstance()); };
    // Initialize looks up the remote configuration in the service locator and ends in Error when
    // it finds none, so that module's instance must exist by then.
    token.initialize = [](KorvetInitializer&) { FirebaseToken::CreateInstance()->Initialize(); };
    KorvetModuleBindings::Set("FirebaseToken", std::move(token));

    // The debug menu asks this gate, which also knows the testers' token list.
    DebugMenuRemoteConfig::Install(std::make_unique<DebugMenuRemoteGate>());
}

} // namespace korvet

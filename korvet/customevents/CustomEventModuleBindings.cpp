/*
 * Fills three named slots of the module table with lambdas that initialise and report on the
 * social manager, the framework bridge and the event engine. Install constructs none of these
 * modules; each lambda looks up its singletons when it is called. The bridge receives the social
 * manager and the engine receives the bridge, so each initialiser relies on the one before it
 * having run.
 */
#include "korvet/customevents/CustomEventModuleBindings.h"

#include "korvet/core/BuildSettings.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/customevents/CustomEventLib.h"
#include "korvet/customevents/DefaultFrameworks.h"
#include "korvet/customevents/FacebookManager.h"

namespace korvet {

void CustomEventModuleBindings::Install()
{
    ModuleBinding facebook;
    facebook.initialize = [](KorvetInitializer& initializer) {
        sdk::SocialSettings settings;
        settings.appId = initializer.Configuration().FacebookAppId;
        settings.clientToken = BuildSettings::SocialClientToken();
        // The app id and client token are handed over before the manager is created, so that
        // Initialize runs with them already in place.
        FacebookManager::SetSdkSettings(std::move(settings));
        FacebookManager::CreateInstance()->Initialize();
    };
    facebook.statusProvider = [] { return static_cast<IModuleStatus*>(FacebookManager::Instance()); };
    KorvetModuleBindings::Set("FacebookManager", std::move(facebook));

    ModuleBinding frameworks;
    frameworks.initialize = [](KorvetInitializer&) { DefaultFrameworks::CreateInstance()->Initialize(FacebookManager::Instance()); };
    frameworks.statusProvider = [] { return static_cast<IModuleStatus*>(DefaultFrameworks::Instance()); };
    KorvetModuleBindings::Set("DefaultFrameworks", std::move(frameworks));

    ModuleBinding events;
    // This is the one binding here with a createInstance step, which passes the engine on as a
    // component; initialize asks CreateInstance again instead of keeping that pointer.
    events.createInstance = [] { return static_cast<engine::Component*>(CustomEventLib::CreateInstance()); };
    events.initialize = [](KorvetInitializer&) {
        CustomEventLib::CreateInstance()->Initialize(ServiceLocator<IRemoteConfigSystem>::Instance(),
                                                     std::make_unique<CustomEventsDataProvider>(), DefaultFrameworks::Instance(),
                                                     EventManager::Instance());
    };
    KorvetModuleBindings::Set("CustomEventLib", std::move(events));
}

} // namespace korvet

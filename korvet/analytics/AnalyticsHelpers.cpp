/*
 * Creates the three helper components, wires them to the manager and remembers them through
 * handles so that they can be taken down later. The handles do not own the objects; the engine
 * does. DestroyHelpers must run while the manager still exists, because the helpers are given its
 * address.
 */
#include "korvet/analytics/AnalyticsHelpers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "korvet/analytics/AppFocusTracker.h"
#include "korvet/analytics/PlaytimeTracker.h"
#include "korvet/analytics/RemoteConfigVariation.h"

namespace korvet::analytics {

namespace {
struct Helpers {
    engine::Handle<PlaytimeTracker> playtimeTracker;
    engine::Handle<AppFocusTracker> appFocusTracker;
    engine::Handle<RemoteConfigVariation> remoteConfigVariation;
};

Helpers& H()
{
    static Helpers helpers;
    return helpers;
}

// A separate object for each helper lets DestroyHelpers destroy the whole object without touching
// another helper.
template <class T> T& CreateOn(const char* name)
{
    engine::GameObject& object = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(&object);
    return object.AddComponent<T>();
}
} // namespace

// The handles have room for one set, so DestroyHelpers has to come before a second call; otherwise
// it could no longer reach the first set.
void CreateHelpers(Manager& manager, IRemoteConfigSystem* remoteConfigSystem)
{
    PlaytimeTracker& playtime = CreateOn<PlaytimeTracker>("Analytics Auto Tracker");
    playtime.InjectDependencies(&manager, remoteConfigSystem);
    H().playtimeTracker = engine::Handle<PlaytimeTracker>(&playtime);

    AppFocusTracker& focus = CreateOn<AppFocusTracker>("Analytics App Focus Tracker");
    focus.InjectDependencies(&manager);
    H().appFocusTracker = engine::Handle<AppFocusTracker>(&focus);

    RemoteConfigVariation& variation = CreateOn<RemoteConfigVariation>("Analytics Remote Config Variation");
    variation.Initialize(remoteConfigSystem, &manager);
    H().remoteConfigVariation = engine::Handle<RemoteConfigVariation>(&variation);
}

void DestroyHelpers()
{
    // Detached at once: their objects go only at the end of the frame, after the manager.
    if (PlaytimeTracker* tracker = H().playtimeTracker.Get()) {
        tracker->Detach();
        engine::Destroy(&tracker->GetGameObject());
    }
    if (AppFocusTracker* tracker = H().appFocusTracker.Get()) {
        tracker->Detach();
        engine::Destroy(&tracker->GetGameObject());
    }
    if (RemoteConfigVariation* variation = H().remoteConfigVariation.Get()) {
        variation->Detach();
        engine::Destroy(&variation->GetGameObject());
    }
    // Forgets the objects at once, so a second call finds empty handles and does nothing.
    H() = {};
}

} // namespace korvet::analytics

/*
 * Counts the localization module's update events for a scene, using two subscriptions that follow
 * one another. OnSingletonReady either calls Subscribe at once or leaves a listener on the
 * start-up event that calls it later. A token of 0 means "not subscribed", and OnDestruction goes
 * by that to remove just what is still held.
 */
#include "game/view/themes/SpriteLocalization.h"

#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/localization/Localization.h"

namespace solitaire {

void SpriteLocalization::OnSingletonReady()
{
    korvet::KorvetInitializer* initializer = korvet::KorvetInitializer::Instance();
    if (!initializer || initializer->Initialized) {
        Subscribe();
        return;
    }
    // Once, when the library has started; the listener removes itself.
    engine::Handle<SpriteLocalization> self(this);
    initializedToken = initializer->OnInitialized.Add([self] {
        SpriteLocalization* view = self.Get();
        if (!view) return;
        // The token is read through the object when the event comes, because it does not exist yet
        // when the lambda is made.
        if (korvet::KorvetInitializer* started = korvet::KorvetInitializer::Instance()) {
            started->OnInitialized.Remove(view->initializedToken);
        }
        view->initializedToken = 0;
        view->Subscribe();
    });
}

void SpriteLocalization::Subscribe()
{
    korvet::Localization* module = korvet::Localization::Instance();
    // A second call keeps the first subscription, so one language change is not counted twice.
    if (!module || localizationToken != 0) return;
    localization = module;
    localizationToken = module->OnLocalizationUpdateEvent.Add([this] { OnLocalizationUpdate(); });
}

void SpriteLocalization::OnLocalizationUpdate()
{
    // No image of the scene carries text of its own yet: nothing to swap.
    ++updates;
}

void SpriteLocalization::OnDestruction()
{
    // The module's listener holds a bare `this`, so it has to be removed before the object goes.
    if (korvet::Localization* module = localization.Get(); module && localizationToken != 0) {
        module->OnLocalizationUpdateEvent.Remove(localizationToken);
    }
    localizationToken = 0;
    if (initializedToken != 0) {
        if (korvet::KorvetInitializer* initializer = korvet::KorvetInitializer::Instance()) {
            initializer->OnInitialized.Remove(initializedToken);
        }
        initializedToken = 0;
    }
}

} // namespace solitaire

#pragma once

// The scene's listener for language changes of the localization module, for images that carry
// text. It subscribes once the library has started (at once when it already has); its handler
// has nothing to swap yet. The subscription ends with the object. Main thread.

#include "korvet/core/modules/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace korvet {
class Localization;
}

namespace solitaire {

class SpriteLocalization : public korvet::SceneSingleton<SpriteLocalization> {
public:
    bool Subscribed() const { return localizationToken != 0; }
    int Updates() const { return updates; }   // language changes heard

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;

private:
    void Subscribe();
    void OnLocalizationUpdate();

    engine::Handle<korvet::Localization> localization;
    engine::EventToken localizationToken = 0;
    engine::EventToken initializedToken = 0;
    int updates = 0;
};

} // namespace solitaire

#pragma once
// The game scene's sound player: plays a random clip of a sound family as a one-shot on its audio
// source while the sound setting is on.

#include "engine/core/Handle.h"
#include "game/logic/ports/ISoundPlayer.h"
#include "game/view/themes/SoundType.h"
#include "korvet/core/modules/SceneSingleton.h"

#include <functional>

namespace engine {
class AudioSource;
}

namespace solitaire {

// While it lives it is the game controller's sound player.
class AudioManager : public korvet::SceneSingleton<AudioManager>, public ISoundPlayer {
public:
    // Nothing when the sound setting is off (no clip is even asked for), when the family has no
    // clip or when its clip cannot be loaded.
    void PlaySound(SoundType type) override;

    // Reads the sound setting; the game points it at the settings' soundOn. Unset: sound is on.
    static void SetSoundSwitch(std::function<bool()> soundOn);

    engine::Handle<engine::AudioSource> audioSource;   // on this object; added when missing

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;

private:
    static inline std::function<bool()> soundSwitch;
};

} // namespace solitaire

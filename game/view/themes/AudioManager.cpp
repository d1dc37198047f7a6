/*
 * Registers itself with the game controller once the scene singleton is ready, then turns each
 * sound request into a one-shot on its audio source.
 */
#include "game/view/themes/AudioManager.h"

#include "game/logic/controller/GameController.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/view/themes/SoundsProvider.h"

namespace solitaire {

void AudioManager::OnSingletonReady()
{
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source)
        source = &GetGameObject().AddComponent<engine::AudioSource>();
    audioSource = source;
    GameController::Instance().SetSoundPlayer(this);
}

void AudioManager::OnDestruction()
{
    // Clears the slot only while it still points here, so a player registered later by another
    // object stays in place.
    if (GameController::Instance().SoundPlayer() == this) GameController::Instance().SetSoundPlayer(nullptr);
}

void AudioManager::SetSoundSwitch(std::function<bool()> soundOn) { soundSwitch = std::move(soundOn); }

void AudioManager::PlaySound(SoundType type)
{
    if (soundSwitch && !soundSwitch())
        return;
    SoundsProvider* sounds = SoundsProvider::Resource();
    // The negative id makes GetAudio pick a random clip of the family.
    const std::string* clip = sounds ? sounds->GetAudio(type, -1) : nullptr;
    engine::AudioSource* source = audioSource.Get();
    if (!clip || !source)
        return;
    source->PlayOneShot(engine::Audio::GetClip(*clip));
}

} // namespace solitaire

/*
 * Checks whether the source may sound, then hands the clip and combined volume to Audio.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {

bool AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale)
{
    if (!clip || mute || !IsActiveAndEnabled())
        return false;
    return Audio::PlayOneShot(*clip, volume * volumeScale);
}

}  // namespace engine

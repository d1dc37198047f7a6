/*
 * Records each requested clip's name and unclamped volume in order and reports success.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

bool SilentAudioBackend::PlayOneShot(const AudioClip& clip, float volume)
{
    played.push_back({clip.Name(), volume});
    return true;
}

}  // namespace engine

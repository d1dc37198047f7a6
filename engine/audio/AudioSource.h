#pragma once

// A sound emitter on a game object: plays one-shots through the program's audio output at its own
// volume; several one-shots overlap.

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    float volume = 1.0f;    // 0..1
    bool mute = false;

    // Plays the clip once at volume x volumeScale; nothing for a null clip, a muted source or an
    // inactive one. False when nothing started.
    bool PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
};

}  // namespace engine

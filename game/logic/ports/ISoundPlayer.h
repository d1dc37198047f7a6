#pragma once

#include "game/logic/ports/SoundType.h"

namespace solitaire {

// Plays one sound of a family. Implemented by the audio manager.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySound(SoundType type) = 0;
};

} // namespace solitaire

#pragma once
// The clips of every sound family. Clips are resource names (looked up by the audio clip cache).

#include "game/view/themes/SoundType.h"

#include <map>
#include <string>
#include <vector>

namespace solitaire {

struct Sound {
    SoundType soundType = SoundType::HUD_BUTTONS;
    std::vector<std::string> clips;
};

class SoundsProvider {
public:
    std::vector<Sound> SoundsSetup;                      // as the asset lists them
    std::map<SoundType, std::vector<std::string>> Sounds; // filled from SoundsSetup on first use

    // The directory's provider, its family map filled; null when the directory is unreachable.
    static SoundsProvider* Resource();

    // The clips of `type`: with id < 0 one chosen uniformly at random, else clip id modulo the
    // count. Null for a family without an entry or without clips.
    const std::string* GetAudio(SoundType type, int id);

    // Builds `Sounds` from `SoundsSetup` when it is empty. A family listed twice keeps its first
    // entry; the later ones are logged and skipped.
    void FillSounds();
};

} // namespace solitaire

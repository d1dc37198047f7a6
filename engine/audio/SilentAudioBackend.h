#pragma once

// Plays nothing and remembers what it was asked to play, so tests can check it.

#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    struct Play {
        std::string clip;
        float volume;
    };

    const char* Name() const override { return "silent"; }
    bool PlayOneShot(const AudioClip& clip, float volume) override;
    void StopAll() override { ++stops; }

    const std::vector<Play>& Played() const { return played; }
    int Stops() const { return stops; }

private:
    std::vector<Play> played;
    int stops = 0;
};

}  // namespace engine

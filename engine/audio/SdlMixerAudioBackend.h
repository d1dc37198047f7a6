#pragma once

// Plays one-shots on the audio device through SDL_mixer: each clip is converted to the device
// format once (kept by clip id) and started on a free mixing channel, so shots overlap.

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <memory>

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int Voices = 16;   // one-shots that can sound at once

    // Opens the default device; null (and logged) when there is none or it cannot be opened.
    static std::unique_ptr<SdlMixerAudioBackend> Open();
    ~SdlMixerAudioBackend() override;

    const char* Name() const override { return "SDL_mixer"; }
    bool PlayOneShot(const AudioClip& clip, float volume) override;
    void StopAll() override;

private:
    SdlMixerAudioBackend() = default;
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    std::map<std::uint64_t, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks;   // by clip id; null: refused
    bool warnedBusy = false;
};

}  // namespace engine

#pragma once

// Plays one-shots on the audio device through SDL's audio callback: each clip is converted to the
// device's format once (kept by clip id) and mixed, at its own volume, over whatever already
// sounds, up to `Voices` at once.

#include "engine/audio/AudioBackend.h"

#include <SDL2/SDL_audio.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int Voices = 16;   // one-shots that can sound at once

    // Opens the default device; null (and logged) when there is none or it cannot be opened.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* Name() const override { return "SDL audio"; }
    bool PlayOneShot(const AudioClip& clip, float volume) override;
    void StopAll() override;

    // Writes the next `length` bytes of the mix into `stream`: silence, then each sounding voice
    // added with SDL's clamping mix. The device's callback; called with the device locked.
    void Mix(std::uint8_t* stream, int length);

private:
    SdlAudioBackend() = default;
    const std::vector<std::uint8_t>* Converted(const AudioClip& clip);

    struct Voice {
        const std::vector<std::uint8_t>* sound = nullptr;   // null: free
        std::size_t position = 0;                           // bytes already mixed
        int volume = 0;                                     // 0..SDL_MIX_MAXVOLUME
    };
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};                                    // what the device plays
    // By clip id, in the device's format; empty: refused. Nodes never move, so voices may point in.
    std::map<std::uint64_t, std::vector<std::uint8_t>> sounds;
    std::array<Voice, Voices> voices{};
    bool warnedBusy = false;
};

}  // namespace engine

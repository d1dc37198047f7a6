#pragma once

// Plays one-shots on the audio device through SDL's audio callback: each clip is converted to the
// device's format once (kept by clip id) and mixed, at its own volume, over whatever already
// sounds, up to `Voices` at once.
//
// An open device costs a thread that wakes tens of times a second and a stream on the sound
// server even in silence, so the device is closed once nothing has sounded for `quietClose` and
// opened again, in the same format, by the next shot. A keeper thread does both, so the caller
// never waits for the device; a shot started while it reopens sounds as soon as it is open.

#include "engine/audio/AudioBackend.h"

#include <SDL2/SDL_audio.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int Voices = 16;   // one-shots that can sound at once
    static constexpr std::chrono::milliseconds DefaultQuietClose{3000};

    // Opens the default device; null (and logged) when there is none or it cannot be opened.
    static std::unique_ptr<SdlAudioBackend> Open(std::chrono::milliseconds quietClose = DefaultQuietClose);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* Name() const override { return "SDL audio"; }
    bool PlayOneShot(const AudioClip& clip, float volume) override;
    void StopAll() override;

    // Whether the device is open at this moment (it closes after a quiet spell, see above).
    bool DeviceOpen() const;

    // Writes the next `length` bytes of the mix into `stream`: silence, then each sounding voice
    // added with SDL's clamping mix. The device's callback, on SDL's audio thread.
    void Mix(std::uint8_t* stream, int length);

private:
    explicit SdlAudioBackend(std::chrono::milliseconds quietClose) : quietClose(quietClose) {}
    const std::vector<std::uint8_t>* Converted(const AudioClip& clip);
    SDL_AudioDeviceID OpenDevice(const SDL_AudioSpec& wanted, SDL_AudioSpec* obtained, int allowedChanges);
    bool Sounding() const;   // with `mutex` held
    void Keep();             // the keeper thread: closes the device when quiet, reopens it on demand

    struct Voice {
        const std::vector<std::uint8_t>* sound = nullptr;   // null: free
        std::size_t position = 0;                           // bytes already mixed
        int volume = 0;                                     // 0..SDL_MIX_MAXVOLUME
    };
    const std::chrono::milliseconds quietClose;
    SDL_AudioSpec spec{};   // what the device plays, the same at every reopening
    // By clip id, in the device's format; empty: refused. Nodes never move, so voices may point
    // in. Main thread only.
    std::map<std::uint64_t, std::vector<std::uint8_t>> sounds;
    bool warnedBusy = false;

    // Shared with the audio callback and the keeper. SDL's device calls are never made with the
    // mutex held: closing waits for a callback that may be waiting for it.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::array<Voice, Voices> voices{};
    SDL_AudioDeviceID device = 0;   // 0: closed; only the keeper changes it once it runs
    std::chrono::steady_clock::time_point lastSound;
    bool quitting = false;
    std::thread keeper;
};

}  // namespace engine

/*
 * Turns clips into mixer chunks on first use and starts them on free channels. Open acquires the
 * audio subsystem, the device and the channels in that order, and the destructor stops playback
 * before giving them back. Each chunk stays in a map keyed by clip id, so repeated shots skip the
 * conversion.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
void LogSdlError(const std::string& what)
{
    Log::Warning(what + ": " + Mix_GetError());
    SDL_ClearError();
}
}  // namespace

void SdlMixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogSdlError("no audio device");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        LogSdlError("cannot open the audio device");
        // No backend exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Voices);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::~SdlMixerAudioBackend()
{
    // Channel -1 means every channel, so none still plays a chunk about to be freed.
    Mix_HaltChannel(-1);
    chunks.clear();      // chunks go before the device closes
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::PlayOneShot(const AudioClip& clip, float volume)
{
    auto it = chunks.find(clip.Id());
    if (it == chunks.end()) {
        const std::vector<std::uint8_t> wav = clip.ToWav();
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        // The 1 makes the loader free `rw`, on failure too.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk)
            LogSdlError("cannot prepare audio clip \"" + clip.Name() + "\"");
        // A failed load is stored as null, so the clip is neither converted nor logged again.
        it = chunks.emplace(clip.Id(), std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)).first;
    }
    Mix_Chunk* chunk = it->second.get();
    if (!chunk)
        return false;
    // Full volume is 128: 0.5 gives 64, and 1.7 is clamped to 128.
    Mix_VolumeChunk(chunk, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(-1, chunk, 0) < 0) {
        // every voice busy: this shot is dropped; said once, not on every click
        if (!warnedBusy)
            LogSdlError("audio clip \"" + clip.Name() + "\" not played");
        warnedBusy = true;
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::StopAll() { Mix_HaltChannel(-1); }

}  // namespace engine

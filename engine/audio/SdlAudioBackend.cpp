#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {

void LogSdlError(const std::string& what)
{
    Log::Warning(what + ": " + SDL_GetError());
    SDL_ClearError();
}

void MixCallback(void* backend, Uint8* stream, int length) { static_cast<SdlAudioBackend*>(backend)->Mix(stream, length); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogSdlError("no audio device");
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());   // quits the subsystem when dropped
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &MixCallback;
    wanted.userdata = backend.get();
    // Another rate or channel count is converted to when a clip is first played; the sample
    // format SDL converts itself.
    backend->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &backend->spec,
                                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (backend->device == 0) {
        LogSdlError("cannot open the audio device");
        return nullptr;
    }
    SDL_PauseAudioDevice(backend->device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend()
{
    if (device != 0) {
        SDL_CloseAudioDevice(device);   // the callback has stopped once this returns
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const std::vector<std::uint8_t>* SdlAudioBackend::Converted(const AudioClip& clip)
{
    auto it = sounds.find(clip.Id());
    if (it == sounds.end()) {
        std::vector<std::uint8_t> bytes;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), clip.SampleRate(), spec.format,
                              spec.channels, spec.freq) < 0) {
            LogSdlError("cannot prepare audio clip \"" + clip.Name() + "\"");
        } else {
            const std::size_t length = clip.Samples().size() * sizeof(std::int16_t);
            bytes.resize(length * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(bytes.data(), clip.Samples().data(), length);
            cvt.buf = bytes.data();
            cvt.len = static_cast<int>(length);
            if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
                LogSdlError("cannot prepare audio clip \"" + clip.Name() + "\"");
                bytes.clear();
            } else {
                bytes.resize(cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : length);
                bytes.shrink_to_fit();
            }
        }
        it = sounds.emplace(clip.Id(), std::move(bytes)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}

bool SdlAudioBackend::PlayOneShot(const AudioClip& clip, float volume)
{
    const std::vector<std::uint8_t>* sound = Converted(clip);
    if (sound == nullptr) {
        return false;
    }
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
    SDL_LockAudioDevice(device);
    const auto free = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.sound == nullptr; });
    if (free != voices.end()) {
        *free = Voice{sound, 0, level};
    }
    SDL_UnlockAudioDevice(device);
    if (free == voices.end()) {
        // every voice busy: this shot is dropped; said once, not on every click
        if (!warnedBusy) {
            Log::Warning("audio clip \"" + clip.Name() + "\" not played: all " + std::to_string(Voices) + " voices are sounding");
        }
        warnedBusy = true;
        return false;
    }
    return true;
}

void SdlAudioBackend::StopAll()
{
    SDL_LockAudioDevice(device);
    voices.fill(Voice{});
    SDL_UnlockAudioDevice(device);
}

void SdlAudioBackend::Mix(std::uint8_t* stream, int length)
{
    std::memset(stream, spec.silence, static_cast<std::size_t>(std::max(length, 0)));
    for (Voice& voice : voices) {
        if (voice.sound == nullptr) {
            continue;
        }
        const std::size_t count = std::min(voice.sound->size() - voice.position, static_cast<std::size_t>(std::max(length, 0)));
        SDL_MixAudioFormat(stream, voice.sound->data() + voice.position, spec.format, static_cast<Uint32>(count), voice.volume);
        voice.position += count;
        if (voice.position >= voice.sound->size()) {
            voice = Voice{};
        }
    }
}

}  // namespace engine

#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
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

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::chrono::milliseconds quietClose)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogSdlError("no audio device");
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(quietClose));   // quits the subsystem when dropped
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    // Another rate or channel count is converted to when a clip is first played; the sample
    // format SDL converts itself.
    backend->device = backend->OpenDevice(wanted, &backend->spec, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (backend->device == 0) {
        LogSdlError("cannot open the audio device");
        return nullptr;
    }
    backend->lastSound = std::chrono::steady_clock::now();
    SDL_PauseAudioDevice(backend->device, 0);
    backend->keeper = std::thread([b = backend.get()] { b->Keep(); });
    return backend;
}

SDL_AudioDeviceID SdlAudioBackend::OpenDevice(const SDL_AudioSpec& wanted, SDL_AudioSpec* obtained, int allowedChanges)
{
    SDL_AudioSpec asked = wanted;
    asked.callback = &MixCallback;
    asked.userdata = this;
    return SDL_OpenAudioDevice(nullptr, 0, &asked, obtained, allowedChanges);
}

SdlAudioBackend::~SdlAudioBackend()
{
    if (keeper.joinable()) {
        {
            std::lock_guard lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        keeper.join();
    }
    if (device != 0) {
        SDL_CloseAudioDevice(device);   // the callback has stopped once this returns
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::DeviceOpen() const
{
    std::lock_guard lock(mutex);
    return device != 0;
}

bool SdlAudioBackend::Sounding() const
{
    return std::any_of(voices.begin(), voices.end(), [](const Voice& v) { return v.sound != nullptr; });
}

void SdlAudioBackend::Keep()
{
    // Closing waits for what the device still buffers to play out (up to seconds on a sound
    // server), so it runs on a thread of its own: a shot meanwhile opens a new device at once.
    std::vector<std::future<void>> closing;
    auto closed = [](const std::future<void>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    std::unique_lock lock(mutex);
    bool warnedReopen = false;
    while (!quitting) {
        if (device == 0) {
            if (!Sounding()) {
                wake.wait(lock);
                continue;
            }
            lock.unlock();
            std::erase_if(closing, closed);
            // The same format as before, converted by SDL if the device now wants another, so
            // the clips already converted stay right.
            SDL_AudioDeviceID opened = OpenDevice(spec, nullptr, 0);
            if (opened == 0 && !closing.empty()) {
                closing.clear();   // a driver with one device at a time: wait for the old one to close
                opened = OpenDevice(spec, nullptr, 0);
            }
            if (opened == 0 && !warnedReopen) {
                LogSdlError("cannot open the audio device again");
                warnedReopen = true;
            }
            lock.lock();
            if (opened == 0) {
                voices.fill(Voice{});   // dropped rather than left to sound late; the next shot tries again
                continue;
            }
            device = opened;
            lastSound = std::chrono::steady_clock::now();
            lock.unlock();
            SDL_PauseAudioDevice(opened, 0);   // opened paused: the callback starts only now
            lock.lock();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        const auto closeAt = lastSound + quietClose;
        if (!Sounding() && now >= closeAt) {
            const SDL_AudioDeviceID old = device;
            device = 0;   // from here its callback plays silence
            closing.push_back(std::async(std::launch::async, [old] { SDL_CloseAudioDevice(old); }));
            continue;
        }
        wake.wait_until(lock, Sounding() ? now + quietClose : closeAt);
    }
    lock.unlock();
    closing.clear();   // each waits for its device to close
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
    bool started = false;
    bool closed = false;
    {
        std::lock_guard lock(mutex);
        const auto free = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.sound == nullptr; });
        if (free != voices.end()) {
            *free = Voice{sound, 0, level};
            started = true;
        }
        closed = device == 0;
    }
    if (started && closed) {
        wake.notify_one();   // the keeper opens the device again
    }
    if (!started) {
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
    std::lock_guard lock(mutex);
    voices.fill(Voice{});
}

void SdlAudioBackend::Mix(std::uint8_t* stream, int length)
{
    std::memset(stream, spec.silence, static_cast<std::size_t>(std::max(length, 0)));
    std::lock_guard lock(mutex);
    if (device == 0) {
        return;   // a device being closed; the voices wait for the next one
    }
    if (Sounding()) {
        lastSound = std::chrono::steady_clock::now();
    }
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

/*
 * Keeps the program's one sound backend and its cache of clips. A device opened on a worker
 * arrives through a future: Backend() takes it once it is ready, while calls that choose a backend
 * themselves wait for it first, so a late result cannot replace their choice. Clips are loaded by
 * name through the byte source and kept, failures included, until the source changes or the state
 * is reset.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <chrono>
#include <future>

namespace engine {

namespace {

// The future is valid only from the start of a worker until its result is taken.
std::future<std::unique_ptr<SdlAudioBackend>>& Opening()
{
    static std::future<std::unique_ptr<SdlAudioBackend>> opening;
    return opening;
}

} // namespace

void Audio::OpenDeviceInBackground()
{
    TakeOpenedDevice(true);
    Opening() = std::async(std::launch::async, [] { return SdlAudioBackend::Open(); });
}

void Audio::TakeOpenedDevice(bool wait)
{
    auto& opening = Opening();
    if (!opening.valid()) return;
    // A wait of zero seconds merely asks whether the worker is done, so Backend() never blocks on
    // it.
    if (!wait && opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (auto device = opening.get()) {
        backend = std::move(device);
    } else {
        Log::Warning("audio: no device, sound is off for this run");
        backend = std::make_unique<SilentAudioBackend>();
    }
}

bool Audio::OpenDevice()
{
    TakeOpenedDevice(true);
    if (auto device = SdlAudioBackend::Open()) {
        backend = std::move(device);
        return true;
    }
    Log::Warning("audio: no device, sound is off for this run");
    backend = std::make_unique<SilentAudioBackend>();
    return false;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> b)
{
    TakeOpenedDevice(true);   // a device still opening would replace this one
    backend = b ? std::move(b) : std::make_unique<SilentAudioBackend>();
}

AudioBackend& Audio::Backend()
{
    TakeOpenedDevice(false);
    // Guarantees an object to return. A later call may replace it, so the reference should not be
    // kept.
    if (!backend)
        backend = std::make_unique<SilentAudioBackend>();
    return *backend;
}

bool Audio::PlayOneShot(const AudioClip& clip, float volume) { return Backend().PlayOneShot(clip, volume); }

const AudioClip* Audio::GetClip(const std::string& name)
{
    // The entry may hold null for a name that failed before, which saves a second load and
    // warning.
    if (const auto it = clips.find(name); it != clips.end())
        return it->second.get();
    std::unique_ptr<AudioClip> clip;
    if (!Resources::IsSafeRelativePath(name)) {
        Log::Warning("audio clip name \"" + name + "\" is not a resource name");
    } else {
        const ByteSource& source = byteSource ? byteSource : ByteSource(Resources::LoadBytes);
        const bool hasExtension = name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
        // "click" is tried as "click.wav", then as "click"; "click.wav" is tried once, as it
        // stands.
        std::optional<std::vector<std::uint8_t>> bytes = source(hasExtension ? name : name + ".wav");
        if (!bytes && !hasExtension)
            bytes = source(name);
        if (!bytes)
            Log::Warning("audio clip \"" + name + "\" not found");
        else if (auto decoded = AudioClip::Decode(*bytes, name))
            clip = std::make_unique<AudioClip>(std::move(*decoded));
    }
    const AudioClip* result = clip.get();
    clips[name] = std::move(clip);
    return result;
}

void Audio::SetByteSource(ByteSource source)
{
    byteSource = std::move(source);
    // Destroys the cached clips, so pointers obtained from GetClip end here.
    clips.clear();
}

void Audio::ResetForTests()
{
    TakeOpenedDevice(true);
    backend = std::make_unique<SilentAudioBackend>();
    clips.clear();
    byteSource = nullptr;
}

}  // namespace engine
